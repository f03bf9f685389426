#pragma once

// The saver and the editor share the store, the settings and the paint engine, but a few of
// their behaviours differ. Each program's main makes this choice once and hands it to the shared
// objects it creates, so that one test binary can check both behaviours.
enum class ProgramVariant { Saver, Editor };

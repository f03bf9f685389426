#pragma once

#include "editor/AdminFormDialogs.h"
#include "ui_LanguageChoiceForm.h"

#include <QDialog>

// The question of File: Import... for a word list that does not say which of its languages are
// English and Bulgarian (a KVTML file whose languages have other locales and names): the file's
// languages in two lists, one for the English words and one for the Bulgarian, the choice that
// `--columns` makes for the tool. OK takes two different languages only.
class LanguageChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    using Choice = AdminFormDialogs::LanguageChoice;

    // languages as the lists show them, in the file's order; proposed is chosen at first.
    LanguageChoiceDialog(const QString& file, const QStringList& languages, Choice proposed,
                         QWidget* parent = nullptr);

    Choice choice() const;

private:
    void updateOk();

    Ui::LanguageChoiceForm ui;
};

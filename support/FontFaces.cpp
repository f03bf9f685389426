/*
 * Registers three face substitutions with QFont, so that lookups of the named faces resolve to
 * installed faces.
 */
#include "support/FontFaces.h"

#include <QFont>
#include <QString>

void installFaceSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Lucida Sans Unicode"), QStringLiteral("Noto Sans"));
}

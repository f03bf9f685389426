// Prints what KDE's own KVTML reader (libkeduvocdocument, Qt 5) finds in a file: one line for
// each language (identifier: index, name, locale), then one for each entry of every lesson:
// entry, then for each language its text, pronunciation and grade, all separated by tabs, with
// line breaks inside a text written as \n.
#include <keduvocdocument.h>
#include <keduvocexpression.h>
#include <keduvocidentifier.h>
#include <keduvoclesson.h>
#include <keduvoctranslation.h>

#include <QCoreApplication>
#include <QUrl>
#include <cstdio>

namespace
{

QString flat(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

void print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kvtml-reader FILE\n", stderr);
        return 2;
    }
    KEduVocDocument document;
    const KEduVocDocument::ErrorCode error = document.open(
        QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])), KEduVocDocument::FileOpenReadOnly);
    if (error != KEduVocDocument::NoError) {
        std::fprintf(stderr, "cannot open: %s\n",
                     KEduVocDocument::errorDescription(error).toUtf8().constData());
        return 1;
    }
    for (int i = 0; i < document.identifierCount(); ++i) {
        print(QStringLiteral("identifier\t%1\t%2\t%3")
                  .arg(i)
                  .arg(document.identifier(i).name(), document.identifier(i).locale()));
    }
    for (KEduVocExpression* entry : document.lesson()->entries(KEduVocContainer::Recursive)) {
        QString line = QStringLiteral("entry");
        for (int i = 0; i < document.identifierCount(); ++i) {
            const KEduVocTranslation* translation = entry->translation(i);
            line += QStringLiteral("\t%1\t%2\t%3")
                        .arg(flat(translation->text()), flat(translation->pronunciation()))
                        .arg(translation->grade());
        }
        print(line);
    }
    return 0;
}

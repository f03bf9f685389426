/*
 * Fills the dialog from its form. The question names the file with native separators, and both
 * combo boxes list the same languages in the file's order, starting at the proposed indices.
 * choice() returns the two current indices as they stand.
 */
#include "editor/LanguageChoiceDialog.h"

#include <QDir>
#include <QPushButton>

LanguageChoiceDialog::LanguageChoiceDialog(const QString& file, const QStringList& languages,
                                           Choice proposed, QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    ui.QuestionLabel->setText(tr("%1 does not say which of its languages is English and which is "
                                 "Bulgarian. Take the words from:")
                                  .arg(QDir::toNativeSeparators(file)));
    ui.EnglishCombo->addItems(languages);
    ui.BulgarianCombo->addItems(languages);
    ui.EnglishCombo->setCurrentIndex(proposed.english);
    ui.BulgarianCombo->setCurrentIndex(proposed.bulgarian);
    connect(ui.Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui.EnglishCombo, &QComboBox::currentIndexChanged, this,
            &LanguageChoiceDialog::updateOk);
    connect(ui.BulgarianCombo, &QComboBox::currentIndexChanged, this,
            &LanguageChoiceDialog::updateOk);
    // Called once here because the proposed indices were set before the connections existed; a
    // proposal of one language for both starts with OK disabled.
    updateOk();
}

LanguageChoiceDialog::Choice LanguageChoiceDialog::choice() const
{
    return {ui.EnglishCombo->currentIndex(), ui.BulgarianCombo->currentIndex()};
}

void LanguageChoiceDialog::updateOk()
{
    // One language for both would give every word its own text as the translation.
    ui.Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(ui.EnglishCombo->currentIndex() != ui.BulgarianCombo->currentIndex());
}

/*
 * Builds a dialog with one group per family in kFamilies. Each group holds a name field and an
 * algorithm field, filled from readFamilySoftwareTexts. The line edits are owned by their groups
 * through Qt parenting; first_ and second_ only point at them, and fields() picks the pair for a
 * family. accept writes both families' current texts with writeFamilySoftwareTexts before closing,
 * while Cancel writes nothing.
 */
#include "gui/FamilyTextsDialog.h"

#include "present/FamilySoftwareTexts.h"
#include "present/TextHelpers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zlv {

namespace {

// This array sets the order of the groups in the dialog and of the writes in accept.
constexpr InstrumentFamily kFamilies[] = {InstrumentFamily::First, InstrumentFamily::Second};

QString familyName(InstrumentFamily family) {
    // Any family other than First is given the second family's name.
    return utf8(std::string(family == InstrumentFamily::First ? kFirstFamilyName : kSecondFamilyName));
}

} // namespace

FamilyTextsDialog::FamilyTextsDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("Record texts"));
    auto *layout = new QVBoxLayout(this);
    auto *about = new QLabel(tr("The software's identification name and the algorithm of its digital identifier, as "
                                "the instrument type's description gives them. Each record of the family's "
                                "instruments shows them; a blank field stays blank in the record."),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    for (const InstrumentFamily family : kFamilies) {
        auto *group = new QGroupBox(familyName(family), this);
        auto *form = new QFormLayout(group);
        // This binds the pair being built to its family's member, so nameField and algorithmField
        // return these edits.
        Fields &made = family == InstrumentFamily::First ? first_ : second_;
        const FamilySoftwareTexts kept = readFamilySoftwareTexts(family);
        made.name = new QLineEdit(kept.name, group);
        made.algorithm = new QLineEdit(kept.algorithm, group);
        for (QLineEdit *field : {made.name, made.algorithm})
            field->setMaxLength(static_cast<int>(kFamilySoftwareTextLimit));
        form->addRow(tr("Identification name:"), made.name);
        form->addRow(tr("Identifier algorithm:"), made.algorithm);
        layout->addWidget(group);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FamilyTextsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FamilyTextsDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

const FamilyTextsDialog::Fields &FamilyTextsDialog::fields(InstrumentFamily family) const {
    // Any family other than Second maps to first_.
    return family == InstrumentFamily::Second ? second_ : first_;
}

QLineEdit *FamilyTextsDialog::nameField(InstrumentFamily family) const {
    return fields(family).name;
}

QLineEdit *FamilyTextsDialog::algorithmField(InstrumentFamily family) const {
    return fields(family).algorithm;
}

void FamilyTextsDialog::accept() {
    // Both families are written, whether changed or not, before the dialog closes.
    for (const InstrumentFamily family : kFamilies)
        writeFamilySoftwareTexts(family, {fields(family).name->text(), fields(family).algorithm->text()});
    QDialog::accept();
}

} // namespace zlv

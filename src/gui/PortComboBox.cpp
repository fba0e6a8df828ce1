#include "gui/PortComboBox.h"

#include "identify/PortChooser.h"

#include <QLineEdit>

namespace zlv {

PortComboBox::PortComboBox(QWidget *parent) : QComboBox(parent) {
    connect(this, &QComboBox::editTextChanged, this, &PortComboBox::updateToolTip);
}

void PortComboBox::refreshSystemPorts() {
    if (!listPorts_)
        return;
    const QString text = currentText();
    const bool systemPortChosen = currentIndex() >= kComItemCount && itemText(currentIndex()) == text;
    const QSignalBlocker quiet(this);
    while (count() > kComItemCount)
        removeItem(count() - 1);
    addItems(listPorts_());
    const int chosen = systemPortChosen ? findText(text, Qt::MatchExactly) : -1;
    if (chosen >= kComItemCount) {
        setCurrentIndex(chosen);
    } else if (currentIndex() >= kComItemCount || currentText() != text) {
        setCurrentIndex(-1);
        setEditText(text);
    }
}

void PortComboBox::showPopup() {
    refreshSystemPorts();
    QComboBox::showPopup();
}

void PortComboBox::updateToolTip(const QString &text) {
    const QLineEdit *edit = lineEdit();
    const int room = edit ? edit->width() : width();
    setToolTip(fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

} // namespace zlv

#include "gui/PortComboBox.h"

#include "identify/PortChooser.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

namespace zlv {

namespace {

// The drop-down's rows: the path, then the port's details where the system gave any.
class PortListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString details = index.data(PortComboBox::kDetailsRole).toString();
        if (!details.isEmpty())
            option->text += QStringLiteral("  —  ") + details;
    }
};

} // namespace

PortComboBox::PortComboBox(QWidget *parent) : QComboBox(parent) {
    view()->setItemDelegate(new PortListDelegate(view()));
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        clearFailure();
        updateToolTip(text);
    });
}

void PortComboBox::markFailure(const QString &reason) {
    failure_ = reason;
    QLineEdit *edit = lineEdit();
    if (edit && !failureMark_)
        failureMark_ = edit->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    if (failureMark_) {
        failureMark_->setToolTip(reason);
        failureMark_->setVisible(true);
    }
    setToolTip(reason);
    setAccessibleDescription(reason);
}

void PortComboBox::clearFailure() {
    if (failure_.isEmpty())
        return;
    failure_.clear();
    if (failureMark_)
        failureMark_->setVisible(false);
    setAccessibleDescription(QString());
    updateToolTip(currentText());
}

void PortComboBox::refreshSystemPorts() {
    if (!listPorts_)
        return;
    const QString text = currentText();
    const bool systemPortChosen = currentIndex() >= kComItemCount && itemText(currentIndex()) == text;
    const QSignalBlocker quiet(this);
    while (count() > kComItemCount)
        removeItem(count() - 1);
    for (const SystemPort &port : listPorts_()) {
        addItem(port.path);
        setItemData(count() - 1, port.details, kDetailsRole);
    }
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

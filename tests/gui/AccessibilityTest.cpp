// What a screen reader reaches of the main window.
#include "MainWindowFixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zlv::testing {
namespace {

using Accessibility = MainWindowFixture;

TEST_F(Accessibility, ScreenReadersReachCellsButtonAndChooserText) {
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(main->StringGridInfo());
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    // Row 2, column 0 holds the third row's label text.
    QAccessibleInterface *label = grid->tableInterface()->cellAt(2, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Цифровой идентификатор ПО"));
    // The shown version must reach the value cell of the second row, where a screen reader reads
    // it.
    main->showIdentity({"ЗЛВ-РДС", "V1.0.1", " "});
    EXPECT_EQ(grid->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("V1.0.1"));

    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(main->ButtonInit());
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Инициализация"));
    // An action interface lets a screen reader press the button.
    EXPECT_NE(button->actionInterface(), nullptr);

    // The port text is read through the chooser's line edit, which starts at COM1.
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(main->ComboBoxCOM()->lineEdit());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->textInterface(), nullptr);
    EXPECT_EQ(edit->textInterface()->text(0, edit->textInterface()->characterCount()), QStringLiteral("COM1"));
    // An editable text interface lets a screen reader change the port, not only read it.
    EXPECT_NE(edit->editableTextInterface(), nullptr);
}

TEST_F(Accessibility, ScreenReadersHearTheTableByNameAndItsRowsByTheirLabels) {
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(main->StringGridInfo());
    ASSERT_NE(grid, nullptr);
    // The grid has a name of its own, apart from its cells.
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Идентификация прибора"));
    QAccessibleTableInterface *table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    const QStringList labels = {QStringLiteral("Модель прибора"), QStringLiteral("Номер версии ПО"),
                                QStringLiteral("Цифровой идентификатор ПО")};
    for (int row = 0; row < 3; ++row) {
        // Each row is described by its label, and each value cell names that label as its only row
        // header.
        EXPECT_EQ(table->rowDescription(row), labels[row]);
        QAccessibleInterface *cell = table->cellAt(row, 1);
        ASSERT_NE(cell, nullptr);
        const auto headers = cell->tableCellInterface()->rowHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->text(QAccessible::Name), labels[row]);
        // Header cells come back new and unregistered; registering hands them to Qt to delete.
        for (QAccessibleInterface *header : headers)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
    }

    QAccessibleInterface *chooser = QAccessible::queryAccessibleInterface(main->ComboBoxCOM());
    // The focus child is where a screen reader lands inside the chooser, and it must be named Порт
    // like the chooser itself.
    ASSERT_NE(chooser->focusChild(), nullptr);
    EXPECT_EQ(chooser->focusChild()->text(QAccessible::Name), QStringLiteral("Порт"));
    EXPECT_EQ(main->ComboBoxCOM()->accessibleName(), QStringLiteral("Порт"));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(main.get());
    QStringList exposed;
    for (int i = 0; i < window->childCount(); ++i)
        exposed << window->child(i)->object()->objectName();
    // Exactly these three widgets, in this order, are the window's accessible children, so any
    // widget added or hidden there changes the list.
    EXPECT_EQ(exposed, (QStringList{"StringGridInfo", "ButtonInit", "ComboBoxCOM"}));
}

TEST_F(Accessibility, TheChooserIsAnnouncedAsPort) {
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(main->ComboBoxCOM());
    ASSERT_NE(combo, nullptr);
    // One label relation is expected, and the label's name is what is announced for the chooser.
    const auto labels = combo->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << "no label relation";
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Порт"));
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(main->ComboBoxCOM()->lineEdit());
    // The inner line edit carries the same name, so focus on the field still announces the port.
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Порт"));
}

} // namespace
} // namespace zlv::testing

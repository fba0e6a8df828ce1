/*
 * Checks the main window as the fixture builds it: its size, flags and icons, each child's place,
 * its texts and tick timer, keyboard order and Enter in the port chooser, the editable
 * thirty-entry chooser, and the three-row identity grid with its selection, column widths and
 * copying. Widgets are reached through the window's accessors or by object name. Ports are opened
 * through the fixture's unopenable serial port, which records each attempt in openedPorts, so a
 * test can tell whether a key started a run and which port it asked for.
 */
#include "MainWindowFixture.h"

#include "gui/GridCellDelegate.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace zlv::testing {
namespace {

using MainWindow = MainWindowFixture;

// Fixed at 387 x 92 because the minimum equals the maximum; it can be minimised but not maximised,
// and both windows carry an icon.
TEST_F(MainWindow, HasItsCaptionFixedSizeAndNoMaximise) {
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ЗЛВ Анализатор ВПО v1.1"));
    EXPECT_EQ(main->size(), QSize(387, 92));
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    EXPECT_FALSE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(main->windowIcon().isNull());
    EXPECT_FALSE(logWindow.windowIcon().isNull());
}

TEST_F(MainWindow, ComponentsSitWhereTheyWereDrawn) {
    // Each entry pairs a child's object name with its geometry in its parent. PaneCore at y 114
    // lies below the 92-pixel window and starts hidden.
    const struct {
        const char *name;
        QRect geometry;
    } components[] = {
        {"StringGridInfo", {4, 28, 381, 61}}, {"ButtonInit", {76, 4, 309, 20}},  {"ComboBoxCOM", {4, 4, 69, 21}},
        {"PaneCore", {8, 114, 1473, 113}},    {"LabelPort", {16, 19, 25, 13}},   {"EditPort", {47, 11, 73, 21}},
        {"ButtonAmend", {199, 9, 75, 25}},    {"EditMessage", {8, 79, 185, 21}}, {"ButtonSend", {199, 79, 75, 25}},
    };
    for (const auto &c : components) {
        auto *widget = main->findChild<QWidget *>(c.name);
        // Stops at a missing name so geometry is never read through a null pointer.
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
    }
}

TEST_F(MainWindow, TextsAndSettingsOfTheComponents) {
    EXPECT_EQ(main->ButtonInit()->text(), QStringLiteral("Инициализация"));
    EXPECT_EQ(main->findChild<QLabel *>("LabelPort")->text(), QStringLiteral("Порт"));
    // A window built from scratch shows its default port, because the fixture overwrites main's
    // port field with "0".
    const TFMain fresh(MainWindowServices{std::make_unique<FakeGlobalHotkeys>(true, calls), [](const QString &) {}});
    EXPECT_EQ(fresh.EditPort()->text(), QStringLiteral("8888"))
        << "the window's own port, before the tests choose theirs";
    EXPECT_EQ(main->ButtonAmend()->text(), QStringLiteral("Изменить"));
    EXPECT_EQ(main->ButtonSend()->text(), QStringLiteral("Отправить"));
    EXPECT_TRUE(main->EditMessage()->text().isEmpty());
    EXPECT_TRUE(main->findChild<QFrame *>("PaneCore")->isHidden());
    // The session ticks every 500 ms from the start.
    EXPECT_EQ(session->tickTimer().interval(), 500);
    EXPECT_TRUE(session->tickTimer().isActive());
}

// Type the port, Tab to the button or just press Enter.
TEST_F(MainWindow, TabRunsGridChooserButtonAndEnterInThePortFieldPressesTheButton) {
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QComboBox &combo = *main->ComboBoxCOM();
    // The chooser is editable, so focus may rest in its line edit; isAncestorOf counts that as the
    // chooser.
    const auto chooserHasFocus = [&] {
        QWidget *focused = QApplication::focusWidget();
        return focused == &combo || combo.isAncestorOf(focused);
    };
    // Tab runs grid, chooser, button and back to the grid; Backtab from the grid returns to the
    // button.
    main->StringGridInfo()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(chooserHasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main->ButtonInit()) << "from the port field to the button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main->StringGridInfo());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), main->ButtonInit());

    combo.setFocus(Qt::TabFocusReason);
    combo.setEditText(QStringLiteral("COM7"));
    // On Linux, COM7 is expected to open /dev/ttyS6, the COM number less one.
    const std::vector<std::string> com7{onThisPlatform<std::string>("/dev/ttyS6", "COM7")};
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(openedPorts.empty()) << "Alt+Enter is the program's own combination and does nothing";
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    // A run is finished once the button is enabled again, and by then the fake has recorded its
    // open attempt.
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000));
    EXPECT_EQ(openedPorts, com7);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000));
    EXPECT_EQ(openedPorts, (std::vector<std::string>{com7[0], com7[0]})) << "the keypad's Enter too";
    EXPECT_TRUE(chooserHasFocus()) << "the field keeps the focus for the next port";

    // Enter in the dropped list chooses the entry and nothing more.
    openedPorts.clear();
    // Choosing row 2 in the popup and pressing Return picks COM3. The 100 ms wait gives a run time
    // to start if Return had started one.
    combo.showPopup();
    combo.view()->setCurrentIndex(combo.model()->index(2, 0));
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(combo.currentText(), QStringLiteral("COM3"));
    QTest::qWait(100);
    EXPECT_TRUE(openedPorts.empty());
}

TEST_F(MainWindow, ChooserListsThirtyPortsAndStartsAtCom1WithNothingChosen) {
    QComboBox &combo = *main->ComboBoxCOM();
    ASSERT_EQ(combo.count(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(combo.itemText(i), QStringLiteral("COM%1").arg(i + 1));
    EXPECT_EQ(combo.currentText(), QStringLiteral("COM1"));
    // COM1 shows as text while the index is -1, so no item is chosen.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.maxVisibleItems(), 20);

    main->show();
    combo.setFocus();
    combo.lineEdit()->clear();
    // A typed device path becomes the current text on Return but not an item, so the count stays
    // 30.
    QTest::keyClicks(combo.lineEdit(), "/dev/ttyUSB0");
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(combo.count(), 30) << "typed text must not become an item";
}

TEST_F(MainWindow, GridHasLabelsEmptyValuesAndItsColumnWidths) {
    QTableWidget &grid = *main->StringGridInfo();
    ASSERT_EQ(grid.columnCount(), 2);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("Модель прибора"));
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("Номер версии ПО"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("Цифровой идентификатор ПО"));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(value(row), QString()) << row;
        // Each row is 18 pixels high, labels cannot be selected and values cannot be edited.
        EXPECT_EQ(grid.rowHeight(row), 18);
        EXPECT_FALSE(grid.item(row, 0)->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(grid.item(row, 1)->flags() & Qt::ItemIsEditable);
    }
    EXPECT_EQ(grid.columnWidth(0), 160);
    EXPECT_EQ(grid.columnWidth(1), 214);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.textElideMode(), Qt::ElideNone);
    EXPECT_TRUE(grid.selectedItems().isEmpty());
    EXPECT_EQ(grid.currentItem(), nullptr);
}

TEST_F(MainWindow, AClickSelectsOneValueCellAndLeavingTheGridClearsIt) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QTableWidget &grid = *main->StringGridInfo();
    grid.setFocus();
    // Clicks the centre of the cell's rectangle in viewport coordinates.
    const auto click = [&](int row, int column) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row, column)).center());
    };

    click(1, 1);
    ASSERT_EQ(grid.selectedItems().size(), 1);
    EXPECT_EQ(grid.selectedItems().first(), grid.item(1, 1));
    click(2, 1);
    ASSERT_EQ(grid.selectedItems().size(), 1);
    EXPECT_EQ(grid.selectedItems().first(), grid.item(2, 1));

    // A double-click must not open an editor: every line edit in the viewport must stay hidden.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(2, 1)).center());
    for (const QLineEdit *editor : grid.viewport()->findChildren<QLineEdit *>())
        EXPECT_FALSE(editor->isVisible()) << "no cell may be edited";

    // Moving focus out of the grid clears its selection.
    main->ButtonInit()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(grid.selectedItems().isEmpty());

    grid.setFocus();
    click(0, 0);
    EXPECT_TRUE(grid.selectedItems().isEmpty()) << "the label column is fixed";
}

TEST_F(MainWindow, WriteIdentityFillsTheValueColumnOnly) {
    // The three strings fill the value column in row order, and the labels stay.
    main->showIdentity({"ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"});
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДН/4660"));
    EXPECT_EQ(value(1), QStringLiteral("V10.20"));
    EXPECT_EQ(value(2), QStringLiteral("365855C93D425F2EAA3A55EEB4813D26"));
    EXPECT_EQ(main->StringGridInfo()->item(0, 0)->text(), QStringLiteral("Модель прибора"));
}

TEST_F(MainWindow, TheIdentifierAndTheLongestLabelFitTheirColumns) {
    const QFont font = main->StringGridInfo()->font();
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    // Widths depend on the font, so family and size are checked first.
    ASSERT_EQ(QFontInfo(font).pixelSize(), 11);
    const QFontMetrics metrics(font);
    const int gridLine = 1;
    // Text fits when the delegate's inset plus its width is at most the column width less one grid
    // line: in the 214-pixel value column that leaves 213 minus kInset.
    const auto fits = [&](const QString &text, int column) {
        return GridCellDelegate::kInset + metrics.horizontalAdvance(text) <=
               main->StringGridInfo()->columnWidth(column) - gridLine;
    };
    EXPECT_TRUE(fits(QStringLiteral("365855C93D425F2EAA3A55EEB4813D26"), 1));
    EXPECT_TRUE(fits(QStringLiteral("Цифровой идентификатор ПО"), 0));
    EXPECT_TRUE(fits(QStringLiteral("ЗЛВ-РДС(21474)"), 1));
}

TEST_F(MainWindow, TheThreeRowsAreCopiedByTheGridsMenuAndByCtrlShiftC) {
    main->showIdentity({"ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"});
    // Label and value are joined by a tab, and each of the three rows ends in a newline.
    const QString expected = QStringLiteral("Модель прибора\tЗЛВ-РДН/4660\nНомер версии ПО\tV10.20\n"
                                            "Цифровой идентификатор ПО\t365855C93D425F2EAA3A55EEB4813D26\n");
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(main->StringGridInfo(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // Single spaces are expected to copy as empty values.
    main->showIdentity({" ", " ", " "});
    QGuiApplication::clipboard()->clear();
    // Emitting the signal opens the menu without a real right-click; findChild then finds it under
    // the window.
    emit main->StringGridInfo()->customContextMenuRequested(QPoint(10, 10));
    QMenu *menu = main->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr) << "no menu on a right-click";
    ASSERT_EQ(menu->actions().size(), 4) << "copy, the journal, the bench window, about";
    // The first of the four actions copies.
    menu->actions().front()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Модель прибора\t\nНомер версии ПО\t\nЦифровой идентификатор ПО\t\n"))
        << "a blank cell copies as nothing";
    // Closes the menu so it is not left open after the test.
    menu->close();
}

} // namespace
} // namespace zlv::testing

#include "MainWindowFixture.h"

#include "gui/GridCellDelegate.h"

#include <QFontMetricsF>
#include <QScreen>

namespace zlv::testing {
namespace {

// The widest values the grid is given: both families' identifiers, the widest model texts of a
// report (the most negative number) and of each first-family source, the longest version.
const IdentityTriple kReportValues{"ЗЛВ-РДС(-21474)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};
const IdentityTriple kSerialValues{"ЗЛВ-РДН/65535", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"};
const IdentityTriple kConverterValues{"ЗЛВ-РДН/WWWWWWWWWWWWWWWW", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"};
const IdentityTriple kShortValues{"ЗЛВ-РДС", "V1.0.1", " "};

class ValueWidths : public MainWindowFixture {
protected:
    // Each value's text, drawn where the cell painter draws it, ends inside its cell, and the cell
    // inside what the grid shows.
    void expectWhole() {
        QTableWidget &grid = *main->StringGridInfo();
        const QFontMetricsF metrics(grid.font(), grid.viewport());
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString text = grid.item(row, 1)->text();
            const QRect cell = grid.visualItemRect(grid.item(row, 1));
            const qreal right = cell.left() + GridCellDelegate::kInset + metrics.horizontalAdvance(text);
            EXPECT_LE(right, cell.right() + 1) << text.toStdString() << " ends past its cell " << cell.right();
            EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << text.toStdString() << " cell cut by the grid";
        }
        EXPECT_TRUE(main->rect().contains(grid.geometry())) << "grid cut by the window";
    }
};

TEST_F(ValueWidths, EveryValueIsWholeAndTheWindowOnlyAsWideAsItNeeds) {
    SCOPED_TRACE("device pixel ratio " + std::to_string(main->devicePixelRatioF()));
    main->show();
    main->showIdentity(kShortValues);
    EXPECT_EQ(main->size(), QSize(387, 92)) << "values that fit keep the drawn size";
    expectWhole();

    int widest = 0;
    for (const IdentityTriple &values : {kSerialValues, kReportValues, kConverterValues}) {
        SCOPED_TRACE(values.model);
        main->showIdentity(values);
        expectWhole();
        EXPECT_EQ(main->height(), 92);
        widest = std::max(widest, main->width());
    }
    EXPECT_GT(widest, 387) << "the widest values need more than the drawn column";
    EXPECT_LT(widest, 387 + 120) << "grown by far more than the values need";

    main->showIdentity(kShortValues);
    EXPECT_EQ(main->size(), QSize(387, 92)) << "back to the drawn size";
    EXPECT_EQ(main->StringGridInfo()->columnWidth(1), 214);
}

TEST_F(ValueWidths, AModelWiderThanTheScreenGrowsTheWindowOnlyToTheScreen) {
    main->showIdentity({"ЗЛВ-РДН/" + std::string(4000, 'W'), "V10.20", "365855C93D425F2EAA3A55EEB4813D26"});
    EXPECT_LE(main->width(), main->screen()->availableGeometry().width());
    EXPECT_GT(main->width(), 387);
}

} // namespace
} // namespace zlv::testing

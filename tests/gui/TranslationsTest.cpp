// The window speaks Russian, its own texts and Qt's.
#include "MainWindowFixture.h"

#include <QMenu>
#include <QPlainTextEdit>

namespace zlv::testing {
namespace {

using Translations = MainWindowFixture;

TEST_F(Translations, QtsOwnTextsAreRussianToo) {
    std::unique_ptr<QMenu> menu(logWindow.Memo2()->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("Копировать"))) << texts.join('|').toStdString();
}

} // namespace
} // namespace zlv::testing

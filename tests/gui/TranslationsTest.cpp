// The window speaks Russian, its own texts and Qt's.
#include "MainWindowFixture.h"

#include <QLineEdit>
#include <QMenu>

namespace zlv::testing {
namespace {

using Translations = MainWindowFixture;

TEST_F(Translations, QtsOwnTextsAreRussianToo) {
    std::unique_ptr<QMenu> menu(main->EditMessage()->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("Копировать"))) << texts.join('|').toStdString();
}

} // namespace
} // namespace zlv::testing

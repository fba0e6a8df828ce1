#include "gui/Translations.h"

#include <gtest/gtest.h>

namespace {

// The window's tests see the texts the program shows: Russian, as main() installs them.
class RussianTranslations : public ::testing::Environment {
public:
    void SetUp() override { zlv::installRussianTranslations(); }
};

const auto *const registered = ::testing::AddGlobalTestEnvironment(new RussianTranslations);

} // namespace

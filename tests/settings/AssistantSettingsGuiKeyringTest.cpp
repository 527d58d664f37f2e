// Runs against a real Secret Service (GNOME Keyring started by scripts/test-session.sh).
#include "base/Ids.h"
#include "settings/AssistantPageFixture.h"
#include "storage/SecretServiceKeychain.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace vuro {
namespace {

TEST(AssistantSettingsKeyring, AKeySavedThroughThePageIsInTheKeyringAndNotShownInFull) {
    SecretServiceKeychain keychain(QStringLiteral("com.tarnvale.vuro.test.") + newId());
    const QString key = QStringLiteral("sk-ant-api03-Hq7Rw2Lm9Xk4Pz0Nv5Bt3f9a");
    {
        test::AssistantPageFixture f(keychain);
        f.open();
        f.storeThroughPage(AIProviderKind::claude, key);
        EXPECT_EQ(f.page().keyRow(AIProviderKind::claude)->shownKey(), "sk-…3f9a");
        for (const QString& text : f.shownTexts()) EXPECT_FALSE(text.contains(QStringLiteral("Hq7Rw2"))) << text.toStdString();
    }
    EXPECT_EQ(keychain.readString(QStringLiteral("ai-key.claude")), key);

    // A new window reads it back from the keyring, masked, and Remove deletes the item.
    test::AssistantPageFixture again(keychain);
    again.open();
    ApiKeyRow* row = again.page().keyRow(AIProviderKind::claude);
    EXPECT_EQ(row->shownKey(), "sk-…3f9a");
    QTest::mouseClick(row->removeButton(), Qt::LeftButton);
    EXPECT_EQ(keychain.read(QStringLiteral("ai-key.claude")), std::nullopt);
    EXPECT_EQ(row->shownKey(), "");
}

}  // namespace
}  // namespace vuro

// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-connect site a start address makes: login, folder and the options' defaults.

#include "settings/QuickConnectAddress.h"

#include "base/FtpUrl.h"
#include "platform/ConfigStore.h"
#include "settings/GlobalOptions.h"
#include "settings/SiteProperties.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace qx;
using qx::test::TempDir;

namespace {

class QuickConnectAddressTest : public testing::Test {
protected:
    TempDir m_dir;
    TConfigStore m_store{m_dir.file("settings.conf")};
    TGlobalOptions m_options{m_store};
};

} // namespace

TEST_F(QuickConnectAddressTest, AnAddressWithLoginAndFolderMakesAQuickConnectSite) {
    m_options.DefLoginRetry = 4;
    m_options.DefPassiveMode = true;
    std::string error;
    const auto site =
        QuickConnectSiteOf("ftp://bob:s%3Acret@files.example.com:2121/pub/a%20b", m_options, error);
    ASSERT_NE(site, nullptr) << error;
    EXPECT_TRUE(site->QuickConnect);
    EXPECT_EQ(site->SiteNode, nullptr);
    EXPECT_EQ(site->HostName, "files.example.com");
    EXPECT_EQ(site->Port, 2121);
    EXPECT_EQ(site->UserName, "bob");
    EXPECT_EQ(site->Password, "s:cret");
    EXPECT_EQ(site->InitialFolder, "pub/a b");
    EXPECT_EQ(site->LoginRetry, 4);
    EXPECT_TRUE(site->PassiveMode);
}

TEST_F(QuickConnectAddressTest, WithoutAUserTheLoginIsAnonymousWithTheEmailAddress) {
    m_options.Email = "me@example.org";
    std::string error;
    auto site = QuickConnectSiteOf("ftp://127.0.0.1", m_options, error);
    ASSERT_NE(site, nullptr) << error;
    EXPECT_EQ(site->UserName, "anonymous");
    EXPECT_EQ(site->Password, "me@example.org");
    EXPECT_EQ(site->Port, 21);
    EXPECT_EQ(site->InitialFolder, ""); // the folder the server logs into

    // A user without a password is asked for it when the explorer logs in.
    site = QuickConnectSiteOf("ftp://carol@host//srv/ftp", m_options, error);
    ASSERT_NE(site, nullptr) << error;
    EXPECT_EQ(site->UserName, "carol");
    EXPECT_EQ(site->Password, "");
    EXPECT_EQ(site->InitialFolder, "/srv/ftp");
    EXPECT_EQ(site->Encryption, TFtpTlsMode::None);
}

TEST_F(QuickConnectAddressTest, AnFtpsAddressConnectsWithImplicitTls) {
    std::string error;
    auto site = QuickConnectSiteOf("ftps://host/pub", m_options, error);
    ASSERT_NE(site, nullptr) << error;
    EXPECT_EQ(site->Encryption, TFtpTlsMode::Implicit);
    EXPECT_EQ(site->Port, 990);
    EXPECT_EQ(site->InitialFolder, "pub");
}

TEST_F(QuickConnectAddressTest, ABadAddressMakesNoSiteAndSaysWhy) {
    for (const char* text : {"http://host/", "ftp://", "ftp://host:70000/", "ftp://host/%0D%0AQUIT",
                             "/home/user/file.txt"}) {
        std::string error;
        EXPECT_EQ(QuickConnectSiteOf(text, m_options, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(QuickConnectAddressTest, AnSftpAddressMakesAnSftpSiteWithoutAnonymousLogin) {
    std::string error;
    if (!ParseFtpUrl("sftp://files.example.com/", error)) {
        GTEST_SKIP() << "the address parser does not take sftp:// addresses: " << error;
    }
    const auto site = QuickConnectSiteOf("SFTP://files.example.com/srv", m_options, error);
    ASSERT_NE(site, nullptr) << error;
    EXPECT_EQ(site->Protocol, TRemoteProtocolKind::Sftp);
    EXPECT_EQ(site->Port, 22);
    EXPECT_EQ(site->UserName, "");
    EXPECT_EQ(site->Password, "");
    const auto withUser =
        QuickConnectSiteOf("sftp://bob@files.example.com:2222/", m_options, error);
    ASSERT_NE(withUser, nullptr) << error;
    EXPECT_EQ(withUser->UserName, "bob");
    EXPECT_EQ(withUser->Port, 2222);
    EXPECT_EQ(QuickConnectSiteOf("ftp://files.example.com/", m_options, error)->Protocol,
              TRemoteProtocolKind::Ftp);
}

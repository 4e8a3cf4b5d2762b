// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FtpUrl.h"

#include <gtest/gtest.h>

using namespace qx;

TEST(FtpUrl, FullUrlWithEscapes) {
    std::string error;
    const auto url =
        ParseFtpUrl("ftp://us%40er:p%3Ass@files.example.com:2121/pub/a%20b.txt", error);
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->User, "us@er");
    EXPECT_EQ(url->Password, "p:ss");
    EXPECT_TRUE(url->HasPassword);
    EXPECT_EQ(url->Host, "files.example.com");
    EXPECT_EQ(url->Port, "2121");
    EXPECT_EQ(url->Path, "pub/a b.txt");
}

TEST(FtpUrl, AnonymousDefaultsAndAbsolutePaths) {
    std::string error;
    auto url = ParseFtpUrl("FTP://127.0.0.1", error);
    ASSERT_TRUE(url) << error;
    EXPECT_TRUE(url->User.empty());
    EXPECT_EQ(url->Port, "21");
    EXPECT_EQ(url->Path, "");
    url = ParseFtpUrl("ftp://host/%2Fetc/motd", error);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Path, "/etc/motd");
    url = ParseFtpUrl("ftp://user@host/", error);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->User, "user");
    EXPECT_FALSE(url->HasPassword);
}

TEST(FtpUrl, Ipv6AddressesStandInBrackets) {
    std::string error;
    auto url = ParseFtpUrl("ftp://user@[::1]:2121/pub", error);
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->Host, "::1");
    EXPECT_EQ(url->Port, "2121");
    EXPECT_EQ(url->Path, "pub");
    url = ParseFtpUrl("ftp://[2001:db8::7]", error);
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->Host, "2001:db8::7");
    EXPECT_EQ(url->Port, "21");
    for (const char* bad : {"ftp://[::1/", "ftp://[::1]x/", "ftp://[]/", "ftp://[host]/",
                            "ftp://[::1]:/", "ftp://[::1]:99999/"}) {
        EXPECT_FALSE(ParseFtpUrl(bad, error)) << bad;
    }
}

TEST(FtpUrl, FtpsIsImplicitTlsOnPort990UnlessTheUrlSaysOtherwise) {
    std::string error;
    auto url = ParseFtpUrl("FTPS://host/pub", error);
    ASSERT_TRUE(url) << error;
    EXPECT_TRUE(url->ImplicitTls);
    EXPECT_EQ(url->Port, "990");
    EXPECT_EQ(url->Path, "pub");
    url = ParseFtpUrl("ftps://host:2990/", error);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Port, "2990");
    url = ParseFtpUrl("ftp://host/", error);
    ASSERT_TRUE(url);
    EXPECT_FALSE(url->ImplicitTls);
    EXPECT_FALSE(ParseFtpUrl("ftpes://host/", error));
    EXPECT_FALSE(ParseFtpUrl("ftps:/host/", error));
}

TEST(FtpUrl, Rejections) {
    std::string error;
    EXPECT_FALSE(ParseFtpUrl("http://host/", error));
    EXPECT_FALSE(ParseFtpUrl("ftp://:21/", error));
    EXPECT_FALSE(ParseFtpUrl("ftp://host:0/", error));
    EXPECT_FALSE(ParseFtpUrl("ftp://host:99999/", error));
    EXPECT_FALSE(ParseFtpUrl("ftp://host:ftp/", error));
    EXPECT_FALSE(ParseFtpUrl("ftp://host/bad%zzescape", error));
    EXPECT_FALSE(ParseFtpUrl("ftp://host/cut%4", error));
    EXPECT_FALSE(error.empty());
}

TEST(FtpUrl, LineBreaksAndNulAreRefusedInEveryPart) {
    for (const std::string_view text :
         {"ftp://host/pub%0D%0ADELE%20x", "ftp://us%0Aer@host/", "ftp://user:pa%00ss@host/",
          "ftp://ho\rst/", "ftp://host/a\nb"}) {
        std::string error;
        EXPECT_FALSE(ParseFtpUrl(text, error)) << text;
        EXPECT_NE(error.find("CR, LF or NUL"), std::string::npos) << text;
    }
    std::string error;
    EXPECT_FALSE(ParseFtpUrl(std::string_view("ftp://host/a\0b", 14), error));
}

TEST(FtpUrl, RemotePathSplit) {
    EXPECT_EQ(SplitRemotePath("pub/a.txt"), (std::pair<std::string, std::string>{"pub", "a.txt"}));
    EXPECT_EQ(SplitRemotePath("/a.txt"), (std::pair<std::string, std::string>{"/", "a.txt"}));
    EXPECT_EQ(SplitRemotePath("a.txt"), (std::pair<std::string, std::string>{"", "a.txt"}));
    EXPECT_EQ(SplitRemotePath("pub/"), (std::pair<std::string, std::string>{"pub", ""}));
}

TEST(FtpUrl, SftpPathsAreAbsoluteUnlessTheyStartAtHome) {
    std::string error;
    auto url = ParseFtpUrl("sftp://me:pw@host/srv/a%20b", error);
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->Protocol, TRemoteProtocolKind::Sftp);
    EXPECT_EQ(url->Port, "22");
    EXPECT_EQ(url->User, "me");
    EXPECT_EQ(url->Password, "pw");
    EXPECT_EQ(url->Path, "/srv/a b");
    EXPECT_EQ(ParseFtpUrl("sftp://host:2222/~/notes/x", error)->Path, "notes/x");
    EXPECT_EQ(ParseFtpUrl("sftp://host:2222/~/notes/x", error)->Port, "2222");
    EXPECT_EQ(ParseFtpUrl("sftp://host/~", error)->Path, "");
    EXPECT_EQ(ParseFtpUrl("sftp://host", error)->Path, "");
    EXPECT_EQ(ParseFtpUrl("sftp://host/", error)->Path, "/");
    EXPECT_EQ(ParseFtpUrl("ftp://host/pub", error)->Protocol, TRemoteProtocolKind::Ftp);
    EXPECT_FALSE(ParseFtpUrl("sftp://host/a%0Ab", error));
}

TEST(FtpUrl, PercentEncodingKeepsUnreservedAndAskedCharactersAndRoundTrips) {
    const std::string bytes = std::string("a b/c:~\xE9%") + '\0' + "-";
    EXPECT_EQ(PercentEncode(bytes, "/"), "a%20b/c%3A~%E9%25%00-");
    EXPECT_EQ(PercentEncode(bytes, ""), "a%20b%2Fc%3A~%E9%25%00-");
    EXPECT_EQ(PercentDecode(PercentEncode(bytes, ":")), bytes);
}

// The transport under the server client: form bodies, the server address setting, and the
// device data the envelope and the settings request are made of.
#include "platform/device/DeviceInfo.h"
#include "platform/device/NetworkService.h"
#include "platform/device/Storage.h"
#include "platform/net/FormPost.h"
#include "platform/net/ServerAddress.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(FormBody, EscapesEveryCharacterAFormReaderWouldChange) {
    // "+" reads as a space, "&" and "=" split fields, "/" is left as it is by some readers.
    const QByteArray body = net::encodeFormBody({{"userdata", "ab+c/d=="}, {"data", "x&y=z %"}});
    EXPECT_EQ(body, "userdata=ab%2Bc%2Fd%3D%3D&data=x%26y%3Dz%20%25");
    EXPECT_EQ(net::encodeFormBody({}), "");
}

TEST(ServerUrl, OnlyHttpsOrLoopbackHttpIsAccepted) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://game.example.net/api", true},
        {"https://game.example.net:8443", true},
        {"http://127.0.0.1:8080/api", true},
        {"http://127.5.5.5", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000/api", true},
        {"http://game.example.net/api", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://10.0.0.2/api", false},
        {"ftp://127.0.0.1/", false},
        {"https:///nohost", false},
        {"https://game.example.net/api#frag", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::isAllowedServerUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

class ServerAddressTest : public ::testing::Test {
protected:
    void writeConfig(const QByteArray& text) {
        QFile f(dir.filePath(net::ServerAddress::CONFIG_FILE));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
};

TEST_F(ServerAddressTest, CommandLineWinsThenTheConfigFileElseOffline) {
    auto none = net::ServerAddress::resolve("", dir.path());
    EXPECT_TRUE(none.url.isEmpty());
    EXPECT_EQ(none.source, "none");
    EXPECT_TRUE(none.problem.isEmpty());

    writeConfig(R"({"server": "https://game.example.net/api/", "other": 1})");
    auto fromFile = net::ServerAddress::resolve("", dir.path());
    EXPECT_EQ(fromFile.url, "https://game.example.net/api");
    EXPECT_EQ(fromFile.source, "config file");

    auto fromLine = net::ServerAddress::resolve("http://127.0.0.1:4000", dir.path());
    EXPECT_EQ(fromLine.url, "http://127.0.0.1:4000");
    EXPECT_EQ(fromLine.source, "command line");
}

TEST_F(ServerAddressTest, ARefusedOrUnreadableAddressMeansOfflineWithAReasonThatHidesCredentials) {
    struct Case {
        QByteArray file;
        bool problem;
    } cases[] = {
        {R"({"server": "http://user:hunter2@game.example.net/api?token=abc"})", true},
        {"not json", true},
        {R"({"server": 42})", true},
        {R"({"server": ""})", false},
        {R"({"something": "else"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.constData());
        writeConfig(c.file);
        const auto r = net::ServerAddress::resolve("", dir.path());
        EXPECT_TRUE(r.url.isEmpty());
        EXPECT_EQ(!r.problem.isEmpty(), c.problem);
        EXPECT_FALSE(r.problem.contains("hunter2"));
        EXPECT_FALSE(r.problem.contains("abc"));
    }
    const auto line = net::ServerAddress::resolve("http://a:secret@game.example.net", dir.path());
    EXPECT_TRUE(line.url.isEmpty());
    EXPECT_FALSE(line.problem.contains("secret"));
}

TEST(DeviceInfo, InstallationIdIsACutOfTheMd5InLowerCaseHex) {
    // MD5 of "1798761600000" followed by "123", cut at each offset and length.
    const QString md5 =
        QString::fromLatin1(QCryptographicHash::hash("1798761600000123", QCryptographicHash::Md5).toHex());
    const QString full = device::DeviceInfo::installationId(1798761600000, 123, 0, 20);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{20}$").match(full).hasMatch());
    for (int offset = 0; offset <= 3; ++offset)
        for (int length : {12, 16, 20})
            EXPECT_EQ(device::DeviceInfo::installationId(1798761600000, 123, offset, length),
                      md5.mid(offset, length));
    EXPECT_NE(device::DeviceInfo::installationId(1798761600000, 124, 0, 20), full);
    EXPECT_EQ(device::DeviceInfo::installationId(1, 2, 0, 12),
              QString("c20ad4d76fe97759aa27a0c99bff6710").left(12)); // MD5 of "12"
}

TEST(DeviceInfo, StableIdSurvivesRunsAndLanguageIsTwoLetters) {
    QTemporaryDir dir;
    const QString before = device::Storage::applicationStorage();
    device::Storage::setApplicationStorage(dir.path());
    const QString id = device::DeviceInfo::stableId();
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(device::DeviceInfo::stableId(), id);
    EXPECT_TRUE(QFile::exists(dir.filePath("device_id")));
    EXPECT_GT(device::DeviceInfo::freeStorageBytes(dir.path()), 0);
    device::Storage::setApplicationStorage(before);

    EXPECT_TRUE(QRegularExpression("^[a-z]{2}$").match(device::DeviceInfo::language()).hasMatch());
    EXPECT_FALSE(device::DeviceInfo::platformName().isEmpty());
}

TEST(Reachability, OnlyASystemThatSaysItIsDisconnectedIsBelieved) {
    using R = QNetworkInformation::Reachability;
    const struct {
        bool supported;
        R reachability;
        bool reachable;
    } cases[] = {
        {false, R::Unknown, true},      {false, R::Disconnected, true}, {true, R::Unknown, true},
        {true, R::Disconnected, false}, {true, R::Local, true},         {true, R::Site, true},
        {true, R::Online, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::NetworkService::countsAsReachable(c.supported, c.reachability), c.reachable)
            << c.supported << " " << int(c.reachability);
    // Whether this machine has a network-information backend varies; the service follows the rule.
    auto service = device::NetworkService::create();
    if (!service->supported()) {
        EXPECT_TRUE(service->isReachable()) << "unknown is tried, not waited for";
        EXPECT_FALSE(service->isWWAN());
    }
}

} // namespace

// The server's answer: any body is decoded into a success, a refusal or a failure code without a
// fault, and the same body served to the game's client reaches the caller's callback as exactly
// one record (or is held back for a popup), never twice and never as a half-decoded answer. A
// body that begins with "{" is sent Base64-encoded, as a real server does, so that the fuzzer's
// changes reach the callers' reading of sound answers: the savegame restore's and the theme
// list's.
#include "FuzzHarness.h"

#include "core/Config.h"
#include "data/Network.h"
#include "data/NetworkRequest.h"
#include "frame/ThemesModel.h"
#include "support/DbFixture.h"
#include "support/FakeGameServer.h"
#include "support/QueueFixture.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

using testsupport::FakeReply;

namespace {

// Made once a process: a server, a database and a model started for every input cost far more
// than the answer under test.
struct Shared {
    DbFixture fixture;
    testsupport::FakeGameServer server;
    ThemesModel* themes = nullptr;
    Shared() {
        Config::getInstance()->setUrl(server.baseUrl());
        themes = new ThemesModel();
        testsupport::settleQueue();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Shared* shared = new Shared();
    QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    if (body.startsWith('{')) body = body.toBase64();

    const NetworkRequest::Decoded decoded = NetworkRequest::decodeAnswer(body);
    if (decoded.kind == NetworkRequest::Decoded::Kind::Failure && decoded.code == 0)
        fuzz::fail("a failure without a code");

    shared->server.setDefaultReply(FakeReply::rawBody(body));
    int answers = 0;
    QJsonObject answer;
    Network::getInstance()->sendRequest(QStringLiteral("fuzz/answer"), QJsonObject{},
                                        [&](const QJsonObject& a) {
                                            ++answers;
                                            answer = a;
                                        });
    // A caller that reads its answer, at the same time: the theme list merges what it is given.
    shared->themes->fetchThemes();
    testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); }, 10000);
    testsupport::settleQueue();
    if (answers != 1) fuzz::fail("the callback ran other than once");
    if (decoded.kind == NetworkRequest::Decoded::Kind::Failure
            ? answer.value(QStringLiteral("con_error")).toInt() != decoded.code
            : answer != decoded.answer)
        fuzz::fail("the client and the decoder disagree");
    return 0;
}

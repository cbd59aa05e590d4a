// The server's answer: any body is decoded into a success, a refusal or a failure code without a
// fault, and the same body, handed to the game's client where a reply arrives, reaches the
// caller's callback as exactly one record, never twice and never as a half-decoded answer. A
// body that begins with "{" is sent Base64-encoded, as a real server does, so that the fuzzer's
// changes reach a caller's reading of sound answers: the theme list's merge. No server and no
// socket: the answer comes from memory, so each input costs what the game's own code costs.
#include "FuzzHarness.h"

#include "data/Network.h"
#include "data/NetworkRequest.h"
#include "frame/ThemesModel.h"
#include "support/DbFixture.h"

#include <cstddef>
#include <cstdint>

namespace {

// Made once a process: a database and a model started for every input cost far more than the
// answer under test.
struct Shared {
    fuzz::Sandbox sandbox;
    DbFixture fixture;
    ThemesModel* themes = nullptr;
    QByteArray body;
    Shared() {
        fuzz::skipDiskSync(fixture);
        fuzz::answerFromMemory([this](const QUrl&) { return body; });
        themes = new ThemesModel();
        bool loaded = false;
        const auto onLoad = themes->listen(MainModel::INIT, [&](const display::Event&) { loaded = true; });
        fuzz::settle([&] { return loaded; });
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

    shared->body = body;
    int answers = 0;
    QJsonObject answer;
    Network::getInstance()->sendRequest(QStringLiteral("fuzz/answer"), QJsonObject{},
                                        [&](const QJsonObject& a) {
                                            ++answers;
                                            answer = a;
                                        });
    // A caller that reads its answer, at the same time: the theme list merges what it is given.
    shared->themes->fetchThemes();
    fuzz::settle([&] { return answers > 0 && Network::getInstance()->pendingPaths().isEmpty(); });
    if (answers != 1) fuzz::fail("the callback ran other than once");
    if (decoded.kind == NetworkRequest::Decoded::Kind::Failure
            ? answer.value(QStringLiteral("con_error")).toInt() != decoded.code
            : answer != decoded.answer)
        fuzz::fail("the client and the decoder disagree");
    shared->sandbox.check(&shared->fixture);
    return 0;
}

// libFuzzer target of the element walk: any bytes as a saved page, walked
// with every element's texts made. Build with clang (see CMakeLists.txt);
// the seeded run of test_online (MangledPagesDoNotUpsetTheWalk) covers the
// same ground on every test run.
//
// It also holds the own tree builder to gumbo: whenever the builder takes
// the bytes (as they come, and as the walk decodes them), its tree must be
// gumbo's, else the run stops here.
#include "online/MyIEParser.h"

#include "core/TextCodec.h"
#include "tests/online/GumboBaum.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

void WieGumbo(const std::string& utf8)
{
    const std::optional<std::string> schnell = GumboBaum::SchnellDump(utf8);
    if (schnell && *schnell != GumboBaum::GumboDump(utf8))
        __builtin_trap();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    WieGumbo(bytes.toStdString());
    TMyIEParser p;
    int folge = 0;
    p.SetOnElement([&](TMyIEParser& sender, const TElementInfo& e) {
        if (e.SourceIndex != folge++ || sender.All().back().SourceIndex != e.SourceIndex)
            __builtin_trap();
        (void)e.InnerText();
        (void)e.OuterHTML();
        (void)e.Attribute(QStringLiteral("href"));
    });
    p.Html = TextCodec::Decode(bytes);
    WieGumbo(p.Html.toUtf8().toStdString());
    p.Parse();
    return 0;
}

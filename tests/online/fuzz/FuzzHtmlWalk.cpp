// libFuzzer target of the element walk: any bytes as a saved page, walked
// with every element's texts made. Build with clang (see CMakeLists.txt);
// the seeded run of test_online (MangledPagesDoNotUpsetTheWalk) covers the
// same ground on every test run.
#include "online/MyIEParser.h"

#include "core/TextCodec.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMyIEParser p;
    int folge = 0;
    p.SetOnElement([&](TMyIEParser& sender, const TElementInfo& e) {
        if (e.SourceIndex != folge++ || sender.All().back().SourceIndex != e.SourceIndex)
            __builtin_trap();
        (void)e.InnerText();
        (void)e.OuterHTML();
        (void)e.Attribute(QStringLiteral("href"));
    });
    p.Html = TextCodec::Decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    p.Parse();
    return 0;
}

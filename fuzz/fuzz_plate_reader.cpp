// The plate reader. The first byte chooses what is read from the rest:
// 0: a stream on the plate reader's page, settings from the next bytes, delivered in
//    chunks and typed: no forbidden key, no key left down, no cell or picture written twice,
//    no record dropped by a fault, and what the buffer keeps stays within one line or picture;
// 1: picture characters decoded into a bitmap of a chosen size: nothing read or written
//    outside either, and every pixel as its character's bit says;
// 2: a BMP template file: read or refused, never read outside the file.
#include "fuzz_world.h"
#include "output/plate_picture.h"
#include "platform/mono_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using namespace qorva;
using namespace qorva::fuzz;

namespace {

enum PlateReaderFlag : int { kSerialNumber = 47, kReference = 55, kMarking = 56 };

// A delivery of at most 256 bytes may lie in front of a picture that waits for its
// trailer, beside the header and the slack a picture is given.
constexpr size_t kLongestWait = PlatePicture::kSourceCharacters + 1024 + 1024;

void readStream(std::span<const uint8_t> data) {
    if (data.size() < 3) return;
    const uint8_t switches = data[0];
    const size_t chunk = 1 + data[1];
    const std::string stream(reinterpret_cast<const char*>(data.data()) + 2, data.size() - 2);
    MemoryProgram w(fuzzSettings());
    KeyOracle keys;
    w.keyboard.add(keys);
    showPage(w, kPlateReaderPage);
    w.frm.Ausgabeart.setItemIndex(switches & 3);
    w.frm.flags.box(kSerialNumber)->setChecked(switches & 4);
    w.frm.flags.box(kReference)->setChecked(switches & 8);
    w.frm.flags.box(kMarking)->setChecked(switches & 16);
    w.frm.CTRLV.setChecked(switches & 32);
    w.frm.Datumaus.setChecked(switches & 64);
    w.frm.Zeitaus.setChecked(switches & 128);
    w.frm.Button3.Click();
    for (size_t at = 0; at < stream.size(); at += chunk) {
        w.deliver(stream.substr(at, chunk));
        w.loop.runUntil(w.loop.now() + 100);
        require(w.frm.parseState.RSbuffer.size() <= kLongestWait + chunk,
                "the plate reader's buffer keeps " +
                    std::to_string(w.frm.parseState.RSbuffer.size()) + " bytes");
    }
    settle(w);
    checkTyped(w, keys);
}

void decodePicture(std::span<const uint8_t> data) {
    if (data.size() < 2) return;
    const int width = data[0] * 2, height = data[1] * 2;
    const RecordText source(reinterpret_cast<const char*>(data.data()) + 2, data.size() - 2);
    MonoBitmap bitmap(width, height);
    DecodePlatePicture(source, bitmap);
    require(bitmap.width() == width && bitmap.height() == height, "the bitmap changed its size");
    for (int y = 0; y < height; ++y) {
        const int r = y - PlatePicture::kCaptionRows;
        for (int x = 0; x < width; ++x) {
            int expected = 1;
            if (r >= 0 && r < PlatePicture::kRows && x < PlatePicture::kWidth) {
                const size_t at = static_cast<size_t>(r / 8 * PlatePicture::kBandCharacters + x);
                const auto code = at < source.size() ? static_cast<unsigned char>(source[at]) : 0;
                expected = code >> (r % 8) & 1 ? 0 : 1;
            }
            require(bitmap.pixel(x, y) == expected,
                    "pixel " + std::to_string(x) + "," + std::to_string(y) + " wrong");
        }
    }
}

void readTemplate(std::span<const uint8_t> data) {
    std::string error;
    const auto bitmap = DecodeBmp(data, error);
    require(bitmap.has_value() != !error.empty(), "a template neither read nor refused");
    if (bitmap)
        require(bitmap->width() > 0 && bitmap->height() > 0, "a template read without pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return -1;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        readStream(rest);
        break;
    case 1:
        decodePicture(rest);
        break;
    default:
        readTemplate(rest);
        break;
    }
    return 0;
}

/*
 * Wires the in-memory platform. The constructor starts the clock on the virtual loop and puts the
 * sheet preview on the keyboard tee, plus the trace when kept. services lends the platform's parts
 * by reference, and MemoryProgram builds its main window from them once its MemoryPlatform base is
 * complete.
 */
#include "world/memory_world.h"

namespace qorva {

MemoryPlatform::MemoryPlatform(const MemoryWorldSettings& settings)
    : clock(loop, settings.now, settings.dateFormat, settings.timeFormat),
      sheet(settings.origin, settings.decimalSeparator),
      captionFont_(settings.captionFont ? *settings.captionFont : blankFont_),
      pictureTemplates_(settings.pictureTemplates) {
    keyboard.add(sheet);
    if (settings.keepTrace) keyboard.add(trace_);
    // Sets up port 0's in-memory device through the port map, so COM1 exists before any window
    // connects.
    line(0);
}

PlatformServices MemoryPlatform::services() {
    return services(serialPorts);
}

PlatformServices MemoryPlatform::services(SerialPorts& ports) {
    return {loop,         keyboard,          layout,  clock,   ports, portMap, beeper, clipboard,
            captionFont_, pictureTemplates_, nullptr, nullptr, &focus};
}

MemorySerialPorts::Device& MemoryPlatform::line(int ordinal) {
    return serialPorts.device(portMap.pathFor(ordinal));
}

std::string MemoryPlatform::takeTrace() {
    // Joins the kept lines with "; " and empties the buffer, so "a\nb\n" gives "a; b" and the next
    // call starts afresh.
    std::istringstream lines(traceText_.str());
    traceText_.str("");
    std::string joined;
    for (std::string line; std::getline(lines, line);)
        joined += (joined.empty() ? "" : "; ") + line;
    return joined;
}

std::string MemoryPlatform::grid() {
    sheet.finish();
    return sheet.csv();
}

MemoryProgram::MemoryProgram(const MemoryWorldSettings& settings)
    : MemoryPlatform(settings), frm(services()) {}

void MemoryProgram::deliver(const std::string& bytes) {
    frm.pipeline.CommPortDriver1ReceiveData(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace qorva

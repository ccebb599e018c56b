/*
 * Names each failing line request as a report shows it; a value outside the listed enumerators
 * leaves the switch and gets the generic "request".
 */
#include "platform/serial_line.h"

namespace qorva {

const char* LineCallName(LineCall call) {
    switch (call) {
    case LineCall::Open:
        return "open";
    case LineCall::Settings:
        return "line settings";
    case LineCall::QueueSizes:
        return "queue sizes";
    case LineCall::Purge:
        return "purge";
    case LineCall::DTR:
        return "DTR";
    case LineCall::RTS:
        return "RTS";
    case LineCall::Read:
        return "read";
    case LineCall::Write:
        return "write";
    }
    return "request";
}

} // namespace qorva

// The edge between an export and its caller. The body runs inside an unwind frame; an
// error it throws is caught here, every object of the call is destroyed and the lock
// left, and only then is the error raised to the caller. No C++ exception of the plug-in
// crosses; one that came out of the host's or the value-text library's code goes on to
// the host as it came.
#pragma once

#include <cstdint>
#include <exception>
#include <new>

#include "base/errors.h"
#include "platform/platform.h"

namespace kovask {

template <class Result, class Body>
Result callBoundary(Body&& body) {
    ErrorCode raised{};
    bool failed = false;
    std::exception_ptr foreign;
    Result result{};
    {
        platform::UnwindFrame frame;
        try {
            result = body(frame);
        } catch (const PluginError& error) {
            raised = error.code();
            failed = true;
        } catch (const platform::ForeignException& passing) {
            foreign = passing.exception;
        } catch (const std::bad_alloc&) {
            raised = ErrorCode::NoMemory;
            failed = true;
        } catch (...) {
            // Nothing else is thrown inside the plug-in; whatever it is, it must not
            // reach the host as a C++ exception.
            raised = ErrorCode::NoMemory;
            failed = true;
        }
    }
    if (foreign) std::rethrow_exception(foreign);
    if (failed) platform::raiseError(static_cast<std::uint32_t>(raised));
    return result;
}

// For exports without a result.
template <class Body>
void callBoundaryVoid(Body&& body) {
    callBoundary<int>([&](platform::UnwindFrame& frame) {
        body(frame);
        return 0;
    });
}

}  // namespace kovask

// The crash reporter: whether exceptions are captured for crash reports. The game switches
// the capture off when the application quits. Stand-in: RecordedCrashReporter.
#pragma once

namespace engine::sdk {

class CrashReporter {
  public:
    virtual ~CrashReporter() = default;
    virtual void SetExceptionCapture(bool enabled) = 0;
    virtual bool ExceptionCapture() const = 0;
};

}  // namespace engine::sdk

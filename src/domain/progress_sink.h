// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tessaly {

// What a long read reports to. The loader calls Start once, SetMaximum once,
// then PumpEvents and Step for each chunk, and Finish once at the very end,
// after a failure too.
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void Start() = 0;
    virtual void SetMaximum(int32_t maximum) = 0;
    virtual void PumpEvents() = 0;
    virtual void Step() = 0;
    virtual void Finish() = 0;
};

// For callers that show nothing.
class NullProgressSink final : public ProgressSink {
  public:
    void Start() override {}
    void SetMaximum(int32_t) override {}
    void PumpEvents() override {}
    void Step() override {}
    void Finish() override {}
};

// The percentage a display shows: 100 x progress / maximum truncated, and 0
// whenever the maximum is 0.
inline int ProgressPercentage(int32_t progress, int32_t maximum) {
    if (maximum <= 0) {
        return 0;
    }
    return static_cast<int>(int64_t{100} * progress / maximum);
}

}  // namespace tessaly

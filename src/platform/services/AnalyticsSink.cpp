/*
 * Provides the sink that discards events, so callers can send without testing for a null sink.
 */
#include "platform/services/AnalyticsSink.h"

namespace varn {

namespace {

class DroppingSink : public AnalyticsSink {
public:
    void Send(const std::string&) override {}
};

}  // namespace

std::unique_ptr<AnalyticsSink> AnalyticsSink::Dropping() {
    return std::make_unique<DroppingSink>();
}

}  // namespace varn

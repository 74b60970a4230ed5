#include "platform/services/AnalyticsSink.h"

#include "platform/content/DataFolders.h"
#include "platform/services/JsonLinesAnalyticsSink.h"

namespace varn {

namespace {

class DroppingSink : public AnalyticsSink {
public:
    void Send(const std::string&) override {}
};

std::unique_ptr<AnalyticsSink>& Installed() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

}  // namespace

AnalyticsSink& AnalyticsSink::Main() {
    std::unique_ptr<AnalyticsSink>& sink = Installed();
    if (!sink) {
        const std::filesystem::path& data = DataFolders::Main().data;
        if (data.empty()) {
            sink = std::make_unique<DroppingSink>();
        } else {
            sink = std::make_unique<JsonLinesAnalyticsSink>(data / FileName);
        }
    }
    return *sink;
}

void AnalyticsSink::SetMain(std::unique_ptr<AnalyticsSink> sink) {
    Installed() = std::move(sink);
}

}  // namespace varn

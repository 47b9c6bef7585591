// A message sink that records instead of showing a modal box.
#pragma once

#include <string>
#include <vector>

#include "convert/message_sink.h"

namespace lht::test {

class RecordingSink final : public MessageSink {
public:
    void show(const Message& m) override { messages.push_back(m); }
    void clear() { messages.clear(); }
    std::size_t count() const { return messages.size(); }
    // Text of the only message recorded, or "" when none was; "<n messages>" otherwise.
    std::string only() const {
        if (messages.empty()) return {};
        if (messages.size() > 1) return "<" + std::to_string(messages.size()) + " messages>";
        return messages.front().text;
    }
    std::vector<Message> messages;
};

}  // namespace lht::test

// Records read on one thread, packed into a block of bytes so that another thread converts them:
// for an input that cannot be cut into blocks before it is read (XML), whose records are read in
// order on one thread and only their conversion is spread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "fileconv/byte_buffer.h"
#include "fileconv/record_source.h"

namespace quelbex {

// Each record is its fields as they are in memory, its status, then the bytes of its id and
// rest; the views' sizes survive the copy, their addresses are set again when it is read.
template <class Record>
class RecordPacking {
    static_assert(std::is_trivially_copyable_v<Record>);

  public:
    // Reads records from `records` into `block`, its contents replaced, until the block holds at
    // least `blockBytes` bytes or the records end. A block is never cut inside a record, so it
    // ends within one record's size past `blockBytes` whatever the input (a reader keeps no text
    // without bound). False once the records have ended; the block may still hold some.
    static bool Pack(BasicRecordSource<Record>& records, ByteBuffer& block,
                     std::size_t blockBytes) {
        block.clear();
        Record r;
        for (RecordStatus status; (status = records.Next(r)) != RecordStatus::End;) {
            const std::size_t at = block.size();
            block.resize(at + sizeof r + 1 + r.Id.size() + r.Rest.size());
            char* p = block.data() + at;
            std::memcpy(p, &r, sizeof r);
            p += sizeof r;
            *p++ = status == RecordStatus::Bad ? 1 : 0;
            // an empty view may have no address, which memcpy must not be given
            if (!r.Id.empty()) {
                std::memcpy(p, r.Id.data(), r.Id.size());
            }
            if (!r.Rest.empty()) {
                std::memcpy(p + r.Id.size(), r.Rest.data(), r.Rest.size());
            }
            if (block.size() >= blockBytes) {
                return true;
            }
        }
        return false;
    }

    // The records of a packed block, in the order they were read, with their own line numbers.
    // The block must outlive it.
    class Reader : public BasicRecordSource<Record> {
      public:
        explicit Reader(std::string_view block) : rest_(block) {}

        RecordStatus Next(Record& record) override {
            if (rest_.empty()) {
                return RecordStatus::End;
            }
            std::memcpy(&record, rest_.data(), sizeof record);
            const char* p = rest_.data() + sizeof record;
            const bool bad = *p++ != 0;
            record.Id = std::string_view(p, record.Id.size());
            record.Rest = std::string_view(p + record.Id.size(), record.Rest.size());
            rest_.remove_prefix(sizeof record + 1 + record.Id.size() + record.Rest.size());
            return bad ? RecordStatus::Bad : RecordStatus::Record;
        }

        // The records carry the input's line numbers; the lines are counted by the source they
        // were read from.
        std::uint64_t LinesRead() const override { return 0; }
        bool ReadFailed() const override { return false; }

      private:
        std::string_view rest_;
    };
};

}  // namespace quelbex

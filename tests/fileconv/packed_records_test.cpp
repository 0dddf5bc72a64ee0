/*
 * Packs records into byte blocks, unpacks them and compares the result with what went in. A list
 * of prepared records plays the reader: Pack pulls from it through the RecordSource interface and
 * fills one block per call, and a Reader walks that block before the next call reuses the buffer.
 * The same list serves as the expected result, so one index running on across the blocks shows
 * lost, repeated or reordered records.
 */
#include "fileconv/packed_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quelbex {
namespace {

// Records as a reader hands them out: bad ones with nothing but a line, empty texts, heights,
// and ids of every size up to a reader's bound.
struct Written {
    PointRecord Values;
    RecordStatus Status;
    // The texts are owned here, apart from Values, whose own Id and Rest stay unset; Next fills
    // them in on the way out.
    std::string Id, Rest;
};

class ListedRecords : public RecordSource {
  public:
    explicit ListedRecords(std::vector<Written> records) : records_(std::move(records)) {}
    RecordStatus Next(PointRecord& record) override {
        // The index stays put at the end, so further calls give End again.
        if (next_ == records_.size()) {
            return RecordStatus::End;
        }
        const Written& w = records_[next_++];
        // This assignment replaces the whole record, so it has to come before the two texts are
        // set.
        record = w.Values;
        record.Id = w.Id;
        record.Rest = w.Rest;
        return w.Status;
    }
    std::uint64_t LinesRead() const override { return next_; }
    bool ReadFailed() const override { return false; }

  private:
    std::vector<Written> records_;
    std::size_t next_ = 0;
};

std::vector<Written> SomeRecords() {
    std::vector<Written> records;
    for (std::uint64_t i = 1; i <= 300; ++i) {
        Written w{};
        // Line numbers go up in threes, so they have to be stored in the block; counting records
        // would not restore them.
        w.Values.Line = i * 3;
        w.Values.Longitude = 12.0 + static_cast<double>(i) / 7;
        w.Values.Latitude = 49.0 + static_cast<double>(i) / 11;
        if (i % 5 == 0) {
            w.Values.Height = static_cast<double>(i) * 1.5;
        }
        // Records 4, 13, 22 and so on are bad. They keep their coordinates and any height, which
        // have to survive packing too; just the texts stay empty.
        w.Status = i % 9 == 4 ? RecordStatus::Bad : RecordStatus::Record;
        if (w.Status == RecordStatus::Record) {
            // The first matching rule wins: 150 is a multiple of both 50 and 3 and gets 64 KiB, 3
            // gets an empty id, 41 gets one character. No multiple of 50 up to 300 is a bad
            // record, so six huge ids go in.
            const std::size_t idSize = i % 50 == 0 ? 64 * 1024 : i % 3 == 0 ? 0 : i % 40;
            w.Id.assign(idSize, static_cast<char>('a' + i % 26));
            w.Rest = i % 4 == 0 ? "" : "ele=" + std::to_string(i);
        }
        records.push_back(w);
    }
    return records;
}

// Every record comes back as it went in, in order, whatever the block size; a block ends at the
// record that fills it, so it is never longer than the block size and one record.
TEST(PackedRecords, ComeBackAsReadInBlocksBoundedByBytes) {
    const std::vector<Written> records = SomeRecords();
    std::size_t largest = 0;
    for (const Written& w : records) {
        // An upper bound for one packed record: the struct, one byte more and both texts. Record
        // 150 reaches the maximum, with 65536 bytes of id and 7 of "ele=150".
        largest = std::max(largest, sizeof(PointRecord) + 1 + w.Id.size() + w.Rest.size());
    }
    for (const std::size_t blockBytes : {std::size_t{1}, std::size_t{500}, std::size_t{64 * 1024},
                                         std::size_t{16 * 1024 * 1024}}) {
        SCOPED_TRACE("blocks of " + std::to_string(blockBytes));
        ListedRecords source(records);
        ByteBuffer block;
        std::size_t next = 0;
        std::size_t blocks = 0;
        for (bool more = true; more;) {
            more = RecordPacking<PointRecord>::Pack(source, block, blockBytes);
            ASSERT_LT(block.size(), blockBytes + largest);
            // When a block closes on the last record, the end may show only in the next call,
            // which then packs nothing. Such a block is not counted, or the count for a block size
            // of 1 could exceed 300.
            if (block.empty()) {
                continue;
            }
            ++blocks;
            RecordPacking<PointRecord>::Reader reader(std::string_view(block.data(), block.size()));
            PointRecord r;
            for (RecordStatus status; (status = reader.Next(r)) != RecordStatus::End; ++next) {
                ASSERT_LT(next, records.size());
                const Written& w = records[next];
                EXPECT_EQ(status, w.Status);
                EXPECT_EQ(r.Line, w.Values.Line);
                EXPECT_EQ(r.Id, w.Id);
                EXPECT_EQ(r.Rest, w.Rest);
                EXPECT_EQ(r.Longitude, w.Values.Longitude);
                EXPECT_EQ(r.Latitude, w.Values.Latitude);
                EXPECT_EQ(r.Height, w.Values.Height);
            }
        }
        // The loop compares just the records that came back, so records missing at the end show up
        // here.
        EXPECT_EQ(next, records.size());
        if (blockBytes == 1) {
            EXPECT_EQ(blocks, records.size()) << "a record to a block";
        }
    }
}

TEST(PackedRecords, NoRecordsMakeAnEmptyBlock) {
    ListedRecords none({});
    // The buffer starts with old contents to show that Pack discards them even when it has nothing
    // to write.
    ByteBuffer block(10, 'x');
    EXPECT_FALSE(RecordPacking<PointRecord>::Pack(none, block, 100));
    EXPECT_TRUE(block.empty());
}

}  // namespace
}  // namespace quelbex

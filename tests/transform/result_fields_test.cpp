#include "transform/result_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace quelbex {
namespace {

// The table must name every value ConvertPoint computes, once, and nothing it leaves alone.
TEST(ResultFields, NameEachComputedValueOnce) {
    std::set<std::string_view> names;
    for (const ResultField& field : kResultFields) {
        names.insert(field.Name);
        EXPECT_NE(field.Member, &PointConversion::LatWgs) << field.Name;
        EXPECT_NE(field.Member, &PointConversion::LonWgs) << field.Name;
        for (const ResultField& other : kResultFields) {
            EXPECT_EQ(field.Member == other.Member, &field == &other) << field.Name;
        }
    }
    EXPECT_EQ(names.size(), kResultFields.size());
    // ten computed values, the caller's two and the height: nothing left out
    EXPECT_EQ(kResultFields.size() + 3, sizeof(PointConversion) / sizeof(double));
}

// With a height the other system's height follows the ten (the twelve of the way back).
TEST(ResultFields, WithAHeightEndWithTheHeight) {
    for (std::size_t i = 0; i < kResultFields.size(); ++i) {
        EXPECT_EQ(kResultFieldsWithHeight[i].Name, kResultFields[i].Name);
    }
    EXPECT_EQ(kResultFieldsWithHeight.back().Name, "HeightBpv");
    EXPECT_EQ(kResultFieldsWithHeight.back().Member, &PointConversion::HeightBpv);
    for (std::size_t i = 0; i < kInverseResultFields.size(); ++i) {
        EXPECT_EQ(kInverseResultFieldsWithHeight[i].Name, kInverseResultFields[i].Name);
    }
    EXPECT_EQ(kInverseResultFieldsWithHeight.back().Name, "HeightEtrs");
    EXPECT_EQ(kInverseResultFieldsWithHeight.back().Member, &InverseConversion::HeightEtrs);
    // and H as given, kept for the GPX output's ele
    EXPECT_EQ(kInverseResultFieldsWithHeight.size() + 1,
              sizeof(InverseConversion) / sizeof(double));
}

}  // namespace
}  // namespace quelbex

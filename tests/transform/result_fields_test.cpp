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
    // ten computed values and the caller's two: nothing left out
    EXPECT_EQ(kResultFields.size() + 2, sizeof(PointConversion) / sizeof(double));
}

}  // namespace
}  // namespace quelbex

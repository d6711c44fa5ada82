// The cloud record's form, which the game checks before a restore and kwservices before it stores
// a save: 19 fields, each of its kind, within the size limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/CloudRecord.h"

namespace {

// A record of the form with field `index` replaced.
std::string withField(std::size_t index, const std::string& value) {
    std::vector<std::string> fields = {"3",  "1", "2", "0",   "0",      "0",    "0", "1052",           "41C", "77",
                                       "4D", "9", "9", "5-7", "VTB_1d", "R1C1", "0", "20270101120000", ""};
    fields[index] = value;
    std::string record = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) record += "&" + fields[i];
    return record;
}

TEST(CloudRecord, FormErrorNamesWhatIsWrong) {
    struct Case {
        std::string record;
        std::string error;  // "" for a record of the form
    };
    const std::vector<Case> cases = {
        {withField(0, "3"), ""},
        {withField(7, "-2147483648"), ""},
        {withField(8, ""), ""},  // an absent second form
        {withField(10, "ffffffff"), ""},
        {withField(13, "caf\xc3\xa9"), ""},  // UTF-8 text
        {"3&1&2", "the record has 3 fields, not 19"},
        {withField(18, "x&y"), "the record has 20 fields, not 19"},
        {withField(0, "three"), "field 0 is not a decimal int"},
        {withField(1, ""), "field 1 is not a decimal int"},
        {withField(7, "2147483648"), "field 7 is not a decimal int"},
        {withField(9, "+77"), "field 9 is not a decimal int"},
        {withField(12, "9 "), "field 12 is not a decimal int"},
        {withField(8, "41G"), "field 8 is not hexadecimal text"},
        {withField(10, "100000000"), "field 10 is not hexadecimal text"},
        {withField(15, "R1C1\nR2C2"), "field 15 holds a control character"},
        {withField(14, std::string(9000, 'a')), "the record is longer than 8192 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cloud_record::formError(c.record).value_or(""), c.error) << c.record.substr(0, 60);
}

TEST(CloudRecord, MatchesAreFieldZeroOrNone) {
    EXPECT_EQ(cloud_record::matchesOf(withField(0, "42")), 42);
    EXPECT_EQ(cloud_record::matchesOf("42"), 42);
    EXPECT_EQ(cloud_record::matchesOf(withField(0, "4x")), 0);
    EXPECT_EQ(cloud_record::matchesOf(""), 0);
}

}  // namespace

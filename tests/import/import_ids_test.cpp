// The record of imported transactions: written and read back whatever bytes its ids hold, and
// a damaged file named by its line.
#include "folder/data_folder.h"
#include "import/import_ids.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

namespace {
// A text that parses gives "(no failure)", which holds none of the expected messages, so the check
// on it fails and prints it. Exceptions other than FolderFailure pass through to the test.
std::string FailureOf(std::string_view text) {
    try {
        ParseImportRecord(text, "qmxIMPORT.DTA");
    } catch (const FolderFailure& failure) {
        return failure.Message;
    }
    return "(no failure)";
}
} // namespace

TEST(ImportIds, TheRecordReadsBackAsWritten) {
    ImportRecord record;
    // Ids and keys share one escaping: a space becomes %20, the percent sign %25, a newline %0A
    // and the byte 7F %7F, while the UTF-8 bytes C3 A9 stay as they are. Unescaped, a space would
    // split a field and a newline would end the line.
    record.Accounts.push_back({"021000021 12 34%",
                               {{"FIT 1", {2026, 3, 14}, -5000},
                                {"a%b\nc\x7F\xC3\xA9", {1999, 12, 31}, 250000},
                                {"", {2068, 2, 29}, 0}}});
    record.Accounts.push_back({"", {{"03/14/2026,-12.00,Shell,0", {2026, 3, 14}, -1200}}});
    // An account with no ids still gets its line, so its key survives the round trip.
    record.Accounts.push_back({"999", {}});
    std::string text = ImportRecordText(record);
    EXPECT_EQ(text, "qmximport 1\n"
                    "account 021000021%2012%2034%25\n"
                    "2026-03-14 -5000 FIT%201\n"
                    "1999-12-31 250000 a%25b%0Ac%7F\xC3\xA9\n"
                    "2068-02-29 0 \n"
                    "account\n"
                    "2026-03-14 -1200 03/14/2026,-12.00,Shell,0\n"
                    "account 999\n");
    EXPECT_EQ(ParseImportRecord(text, "qmxIMPORT.DTA"), record);
}

// The closing balance of the last statement that gave one, with its day or without; a record
// written before closing balances were kept reads as one without.
TEST(ImportIds, TheClosingBalanceReadsBackAsWritten) {
    ImportRecord record;
    record.Accounts.push_back({"K", {{"FIT 1", {2026, 3, 14}, -5000}}});
    // The closing line stands before the first account line, with its amount in plain cents:
    // -123456 is -1,234.56.
    record.LastClosing = StatementBalance{-123456, PostedDay{2026, 11, 30}};
    std::string text = ImportRecordText(record);
    EXPECT_EQ(text, "qmximport 1\n"
                    "closing -123456 2026-11-30\n"
                    "account K\n"
                    "2026-03-14 -5000 FIT%201\n");
    EXPECT_EQ(ParseImportRecord(text, "qmxIMPORT.DTA"), record);
    // Without a day the line ends right after the amount. A space left there would make it
    // unreadable, as the damaged "closing 150 " below shows.
    record.LastClosing = StatementBalance{7, std::nullopt};
    EXPECT_EQ(ImportRecordText(record),
              "qmximport 1\nclosing 7\naccount K\n2026-03-14 -5000 FIT%201\n");
    EXPECT_EQ(ParseImportRecord(ImportRecordText(record), "qmxIMPORT.DTA"), record);
    EXPECT_FALSE(
        ParseImportRecord("qmximport 1\naccount K\n2026-03-14 -5000 FIT%201\n", "qmxIMPORT.DTA")
            .LastClosing);
}

TEST(ImportIds, AFolderWithoutImportsHasAnEmptyRecord) {
    TempDir dir;
    // The same call runs before and after the file is written: a missing file gives an empty
    // record and no failure.
    EXPECT_EQ(ReadImportRecord(""), ImportRecord{});
    dir.Write("qmxIMPORT.DTA", Bytes{'q', 'm',  'x', 'i', 'm', 'p', 'o', 'r', 't', ' ',
                                     '1', '\n', 'a', 'c', 'c', 'o', 'u', 'n', 't', '\n'});
    ImportRecord record = ReadImportRecord("");
    ASSERT_EQ(record.Accounts.size(), 1u);
    EXPECT_EQ(record.Accounts[0].Key, "");
}

// The reader is as strict as the writer. A bare "account" is taken but "account " is not, "+5" is
// refused since a plus sign is not written, and 2026-02-30 has the right form but is no day.
TEST(ImportIds, ADamagedRecordIsNamedByItsLine) {
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "qmxIMPORT.DTA is damaged: it is empty"},
        {"qmximport 2\n", "qmxIMPORT.DTA is not qmximport's record of imported transactions"},
        {"qmximport 1\n2026-03-14 -5 x\n", "line 2 comes before any account line"},
        {"qmximport 1\naccount \n", "line 2 is not an account key"},
        {"qmximport 1\naccount k%4\n", "line 2 is not an account key"},
        {"qmximport 1\naccount\n2026-02-30 -5 x\n", "line 3 is not a day, an amount"},
        {"qmximport 1\naccount\n2026-03-14 -5x x\n", "line 3 is not a day"},
        {"qmximport 1\naccount\n2026-03-14 +5 x\n", "line 3 is not a day"},
        {"qmximport 1\naccount\n2026-03-14 -5\n", "line 3 is not a day"},
        {"qmximport 1\naccount\n2026-03-14 -5 a b\n", "line 3 is not a day"},
        {"qmximport 1\naccount\n2026-03-14 -5 %ZZ\n", "line 3 is not a day"},
        {"qmximport 1\naccount\n26-03-14 -5 x\n", "line 3 is not a day"},
        {"qmximport 1\naccount\n\n", "line 3 is not a day"},
        {"qmximport 1\nclosing 1.50\n", "line 2 is not a closing balance"},
        {"qmximport 1\nclosing 150 2026-02-30\n", "line 2 is not a closing balance"},
        {"qmximport 1\nclosing 150 \n", "line 2 is not a closing balance"},
        {"qmximport 1\nclosing 150\naccount\nclosing 7\n", "line 4 is a second closing balance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string message = FailureOf(c.Text);
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    }
}

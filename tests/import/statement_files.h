// OFX statements written for the import tests (each checked once with libofx's ofxdump), and
// statement lines shown as text, so that a failed comparison shows every field.
#pragma once

#include "import/statement.h"
#include "support/scripted_run.h"

#include <cstdio>
#include <string>
#include <vector>

// An OFX 1.02 SGML statement of a checking account: elements left unclosed, a date alone, a
// date with a time and zone whose UTC day is the next day (and one whose is the day before), a
// payee only in MEMO, a check number only in REFNUM, a transfer naming the other account.
inline const std::string CheckingSgml102 = R"(OFXHEADER:100
DATA:OFXSGML
VERSION:102
SECURITY:NONE
ENCODING:USASCII
CHARSET:1252
COMPRESSION:NONE
OLDFILEUID:NONE
NEWFILEUID:NONE

<OFX>
<SIGNONMSGSRSV1>
<SONRS>
<STATUS>
<CODE>0
<SEVERITY>INFO
</STATUS>
<DTSERVER>20261130120000[-5:EST]
<LANGUAGE>ENG
</SONRS>
</SIGNONMSGSRSV1>
<BANKMSGSRSV1>
<STMTTRNRS>
<TRNUID>1001
<STATUS>
<CODE>0
<SEVERITY>INFO
</STATUS>
<STMTRS>
<CURDEF>USD
<BANKACCTFROM>
<BANKID>121000248
<ACCTID>5551234
<ACCTTYPE>CHECKING
</BANKACCTFROM>
<BANKTRANLIST>
<DTSTART>20261101
<DTEND>20261130
<STMTTRN>
<TRNTYPE>CHECK
<DTPOSTED>20261103
<TRNAMT>-123.45
<FITID>202611030001
<CHECKNUM>1042
<NAME>CHECK 1042
</STMTTRN>
<STMTTRN>
<TRNTYPE>DEP
<DTPOSTED>20261104230000[-5:EST]
<TRNAMT>1500.00
<FITID>202611040001
<NAME>PAYROLL ACME CORP
<MEMO>DIRECT DEP
</STMTTRN>
<STMTTRN>
<TRNTYPE>POS
<DTPOSTED>20261105010000[+14]
<TRNAMT>-45.1
<FITID>202611050001
<MEMO>SHELL 123 SPRINGFIELD
</STMTTRN>
<STMTTRN>
<TRNTYPE>CHECK
<DTPOSTED>20261106000000
<TRNAMT>-80.00
<FITID>202611060001
<REFNUM>1043
<NAME>CHECK
</STMTTRN>
<STMTTRN>
<TRNTYPE>ATM
<DTPOSTED>20261107
<TRNAMT>-60.00
<FITID>202611070001
<NAME>ATM MAIN ST
</STMTTRN>
<STMTTRN>
<TRNTYPE>XFER
<DTPOSTED>20261108
<TRNAMT>200.00
<FITID>202611080001
<NAME>FROM SAVINGS
<BANKACCTTO>
<BANKID>121000248
<ACCTID>5559999
<ACCTTYPE>SAVINGS
</BANKACCTTO>
</STMTTRN>
<STMTTRN>
<TRNTYPE>SRVCHG
<DTPOSTED>20261130
<TRNAMT>-5.00
<FITID>202611300001
<NAME>MONTHLY SERVICE CHARGE
</STMTTRN>
</BANKTRANLIST>
<LEDGERBAL>
<BALAMT>1386.45
<DTASOF>20261130
</LEDGERBAL>
</STMTRS>
</STMTTRNRS>
</BANKMSGSRSV1>
</OFX>
)";

// An OFX 2.11 XML statement of a checking account: UTF-8 and an entity in NAME, CHECKNUM and
// REFNUM both, fractions of seconds, a zone of -8 hours.
inline const std::string CheckingXml211 = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<?OFX OFXHEADER="200" VERSION="211" SECURITY="NONE" OLDFILEUID="NONE" NEWFILEUID="NONE"?>
<OFX>
  <SIGNONMSGSRSV1>
    <SONRS>
      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>
      <DTSERVER>20261201083000.000[-8:PST]</DTSERVER>
      <LANGUAGE>ENG</LANGUAGE>
    </SONRS>
  </SIGNONMSGSRSV1>
  <BANKMSGSRSV1>
    <STMTTRNRS>
      <TRNUID>2002</TRNUID>
      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>
      <STMTRS>
        <CURDEF>USD</CURDEF>
        <BANKACCTFROM>
          <BANKID>026009593</BANKID>
          <ACCTID>0001234567</ACCTID>
          <ACCTTYPE>CHECKING</ACCTTYPE>
        </BANKACCTFROM>
        <BANKTRANLIST>
          <DTSTART>20261101000000.000[-8:PST]</DTSTART>
          <DTEND>20261130235959.000[-8:PST]</DTEND>
          <STMTTRN>
            <TRNTYPE>DIRECTDEBIT</TRNTYPE>
            <DTPOSTED>20261102000000.000[-8:PST]</DTPOSTED>
            <TRNAMT>-1250.00</TRNAMT>
            <FITID>FX-0001</FITID>
            <NAME>Rent &amp; Parking</NAME>
          </STMTTRN>
          <STMTTRN>
            <TRNTYPE>POS</TRNTYPE>
            <DTPOSTED>20261112223000.000[-8:PST]</DTPOSTED>
            <TRNAMT>-8.75</TRNAMT>
            <FITID>FX-0002</FITID>
            <NAME>Café Müller</NAME>
            <MEMO>Card 1234</MEMO>
          </STMTTRN>
          <STMTTRN>
            <TRNTYPE>CHECK</TRNTYPE>
            <DTPOSTED>20261115</DTPOSTED>
            <TRNAMT>-300.00</TRNAMT>
            <FITID>FX-0003</FITID>
            <CHECKNUM>0217</CHECKNUM>
            <REFNUM>99</REFNUM>
            <NAME>Check 217</NAME>
          </STMTTRN>
          <STMTTRN>
            <TRNTYPE>INT</TRNTYPE>
            <DTPOSTED>20261130120000</DTPOSTED>
            <TRNAMT>0.42</TRNAMT>
            <FITID>FX-0004</FITID>
            <NAME>Interest</NAME>
          </STMTTRN>
          <STMTTRN>
            <TRNTYPE>FEE</TRNTYPE>
            <DTPOSTED>20261130</DTPOSTED>
            <TRNAMT>-2.50</TRNAMT>
            <FITID>FX-0005</FITID>
            <NAME>Foreign fee</NAME>
          </STMTTRN>
          <STMTTRN>
            <TRNTYPE>CASH</TRNTYPE>
            <DTPOSTED>20261130</DTPOSTED>
            <TRNAMT>-40.00</TRNAMT>
            <FITID>FX-0006</FITID>
            <NAME>Teller</NAME>
          </STMTTRN>
          <STMTTRN>
            <TRNTYPE>OTHER</TRNTYPE>
            <DTPOSTED>20261130</DTPOSTED>
            <TRNAMT>-1.00</TRNAMT>
            <FITID>FX-0007</FITID>
            <NAME>Adjustment</NAME>
          </STMTTRN>
        </BANKTRANLIST>
        <LEDGERBAL>
          <BALAMT>-1601.83</BALAMT>
          <DTASOF>20261130235959.000[-8:PST]</DTASOF>
        </LEDGERBAL>
      </STMTRS>
    </STMTTRNRS>
  </BANKMSGSRSV1>
</OFX>
)";

// An OFX 2.11 XML statement of a credit card, whose account has no BANKID.
inline const std::string CreditCardXml211 =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<?OFX OFXHEADER="200" VERSION="211" SECURITY="NONE" OLDFILEUID="NONE" NEWFILEUID="NONE"?>
<OFX>
  <SIGNONMSGSRSV1>
    <SONRS>
      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>
      <DTSERVER>20261201</DTSERVER>
      <LANGUAGE>ENG</LANGUAGE>
    </SONRS>
  </SIGNONMSGSRSV1>
  <CREDITCARDMSGSRSV1>
    <CCSTMTTRNRS>
      <TRNUID>3003</TRNUID>
      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>
      <CCSTMTRS>
        <CURDEF>USD</CURDEF>
        <CCACCTFROM>
          <ACCTID>4111111111111111</ACCTID>
        </CCACCTFROM>
        <BANKTRANLIST>
          <DTSTART>20261101</DTSTART>
          <DTEND>20261130</DTEND>
          <STMTTRN>
            <TRNTYPE>DEBIT</TRNTYPE>
            <DTPOSTED>20261120</DTPOSTED>
            <TRNAMT>-19.99</TRNAMT>
            <FITID>CC-1</FITID>
            <NAME>Bookshop</NAME>
          </STMTTRN>
        </BANKTRANLIST>
        <LEDGERBAL>
          <BALAMT>-19.99</BALAMT>
          <DTASOF>20261130</DTASOF>
        </LEDGERBAL>
      </CCSTMTRS>
    </CCSTMTTRNRS>
  </CREDITCARDMSGSRSV1>
</OFX>
)";

// Puts one statement text into the temporary directory as a file called name, for a reader that
// takes its input from disk. The text comes by reference and is only read, so one shared constant
// can serve several tests and be written under several names. Being inline, this function and the
// two below can sit in a header that more than one test file includes without defining them twice.
inline void WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
    // The bytes are taken from begin to end of the string, not up to a zero byte, and nothing is
    // recoded on the way. The é of "Café Müller" therefore goes into the buffer as the two UTF-8
    // bytes C3 A9, which is what the encoding named in the XML header promises, and the line ends
    // stay single line feeds.
    dir.Write(name, Bytes(text.begin(), text.end()));
}

// "id|YYYY-MM-DD|cents|payee|check|kind|where".
inline std::string LineText(const StatementLine& line) {
    // Indexed by the number of the kind, so the names must stand in the same order as the
    // enumerators of the kind in import/statement.h. A kind put in the middle there shifts every
    // later name here, and one added at the end needs a ninth name, since the lookup below does
    // not check the range.
    static const char* const Kinds[] = {"credit", "debit", "check",   "atm",
                                        "cash",   "fee",   "service", "other"};
    // A date in the expected form takes ten characters and the closing zero, so sixteen leave room
    // to spare. With a wildly wrong year snprintf cuts the text at fifteen characters instead of
    // writing past the end.
    char day[16];
    // The zeros pad month and day to two places, so 5 November 2026 gives "2026-11-05". This field
    // shows how time zones were treated: the payroll line posted at 20261104230000[-5:EST] falls
    // at 04:00 UTC on the 5th, so the text reads 2026-11-04 if the day was taken as the statement
    // writes it and 2026-11-05 if it was moved to UTC.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", line.Posted.Year, line.Posted.Month,
                  line.Posted.Day);
    // The cents are printed as a plain whole number with their sign: an amount of -45.10 held as
    // -4510 appears as "-4510", so a lost trailing zero would show as -451. The check number is
    // joined as text, which keeps "0217" apart from "217". An empty field still leaves its bars,
    // as in "||", so the fields after it keep their places. A bar inside a payee is not escaped;
    // the result is meant for comparing whole, not for splitting again.
    return line.Id + "|" + day + "|" + std::to_string(line.Cents) + "|" + line.Payee + "|" +
           line.CheckNumber + "|" + Kinds[int(line.Kind)] + "|" + line.Where;
}

// Gives one text for each line, in the statement's own order, so comparing the result with a list
// of expected strings checks the number of lines, their order and their fields in one go. Only the
// lines are covered: whatever else a statement holds, such as its account, has to be compared
// separately. A statement without lines gives an empty list.
inline std::vector<std::string> LineTexts(const Statement& statement) {
    std::vector<std::string> texts;
    for (const StatementLine& line : statement.Lines)
        texts.push_back(LineText(line));
    return texts;
}

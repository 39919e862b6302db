// The calendar: one month in a small window, paged through with PgUp (forward) and PgDn.
#include "tools/calendar.h"

#include "records/stored_date.h"
#include "screen/date_field.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <string>

const std::string_view MonthNames[13] = {"",        "January",  "February", "March",  "April",
                                         "May",     "June",     "July",     "August", "September",
                                         "October", "November", "December"};

namespace {
// Ctrl-Z, and what F5 and F10 become: the calendar closes.
constexpr int CloseCode = 26;
// The last column a day's number may end in before the week wraps (Saturday: 25 to 27).
constexpr int LastDayColumn = 27;

// floor(2.6 m - 0.2) for the months counted from March (m = 1..12), in exact integers.
int MonthOffset(int m) {
    return (26 * m - 2) / 10;
}
} // namespace

int FirstWeekday(int month, int year) {
    int m = month - 2;
    if (month <= 2) {
        m = month + 10;
        --year;
    }
    // The formula's div and mod truncate toward zero, as C++'s / and % do.
    int c = year / 100, y = year % 100;
    int w = (MonthOffset(m) + 1 + y + y / 4 + c / 4 - 2 * c) % 7;
    return w < 0 ? w + 7 : w;
}

void DrawMonth(int month, int year) {
    ClearTextWindow();
    MoveCursor(2, 1);
    PutText("Sun Mon Tue Wed Thu Fri Sat");
    MoveCursor(2, 9);
    PutText(MonthNames[month]);
    MoveCursor(25, 9);
    PutText(std::to_string(year));

    MoveCursor(4 * FirstWeekday(month, year) + 1, 3);
    for (int day = 1, days = MonthLength(month, year); day <= days; ++day) {
        PutText(std::to_string(day), 3);
        PutText(" ");
        if (CursorX() > LastDayColumn) MoveCursor(1, CursorY() + 1);
    }
    PutLine("");
}

void ShowCalendar() {
    OpenWindow(13, 50, 11, 31, ClassForeground(ListColours), ClassBackground(ListColours),
               ClassForeground(PanelColours), ClassBackground(PanelColours), 1);
    SetWindowTitle("PgUp  PgDn  F5");
    HideCursor();

    // Today is "MM-DD-YY"; a text that is not (never written by qmx) shows January.
    auto digit = [](int i) {
        int c = i < Today.Length() ? Today.Chars[i] - '0' : 0;
        return c >= 0 && c <= 9 ? c : 0;
    };
    int month = digit(0) * 10 + digit(1);
    if (month < 1 || month > 12) month = 1;
    int year = FullYear(digit(6) * 10 + digit(7));
    DrawMonth(month, year);

    int key;
    do {
        key = GetKey();
        if (key == 0 && KeyWaiting()) {
            switch (GetKey()) {
            case KeyF3: Calculator(); break;
            case KeyPgUp:
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
                DrawMonth(month, year);
                break;
            case KeyPgDn:
                if (--month < 1) {
                    month = 12;
                    --year;
                }
                DrawMonth(month, year);
                break;
            case KeyF5:
            case KeyF10: key = CloseCode; break;
            default: break;
            }
        }
    } while (key != CloseCode && key != KeyEsc);
    CloseWindow();
    ShowCursor();
}

// The Shell sort of the expense definitions and the "Sort By" window that chooses its order.
//
// The test is strict: two definitions with equal keys are exchanged whenever they meet, so their
// final order follows from the passes and not from their order before the sort.
#include "categories/expense_sort.h"

#include "categories/expense_file.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cctype>
#include <utility>

void SortExpenses(ExpenseOrder order, int n) {
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap + 1; i <= n; ++i) {
            for (int j = i - gap; j > 0; j -= gap) {
                int k = j + gap;
                if (SortsBefore(order, ExpenseTable[j], ExpenseTable[k])) break;
                std::swap(ExpenseTable[j], ExpenseTable[k]);
            }
        }
    }
}

void SortByDialog() {
    OpenClassWindow(9, 35, 6, 18, RegisterColours, 1);
    SetWindowTitle("Sort By");
    PutLine("1 - ID Code");
    PutLine("2 - Family");
    PutLine("3 - Definition");
    // Both halves of an extended key count as typed keys: PgUp (73) is "I", F10 (68) is "D".
    int key;
    do {
        key = std::toupper(GetKey());
    } while (key != '1' && key != '2' && key != '3' && key != 'I' && key != 'F' && key != 'D' &&
             key != KeyEsc);
    if (key != KeyEsc) {
        PutText("Sorting..");
        PresentScreen();
        ExpenseOrder order = key == '1' || key == 'I'   ? ExpenseOrder::ByIdCode
                             : key == '2' || key == 'F' ? ExpenseOrder::ByFamily
                                                        : ExpenseOrder::ByDefinition;
        SortExpenses(order, ExpenseCount);
    }
    CloseWindow();
}

// The statement balance summed in a double: each step as a balance stored in a Real6
// takes it, whole numbers and fractions, small and large.
#include "records/real6.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
struct StoredSumCase {
    const char* Name;
    double Balance; // a value a Real6 holds
    std::vector<double> Amounts;
};

class StoredSum : public ::testing::TestWithParam<StoredSumCase> {};

// Each amount added to a stored balance, as the register's balances take it.
TEST_P(StoredSum, EveryStepIsTheStoredBalances) {
    const StoredSumCase& c = GetParam();
    Real6 stored = ToReal6(c.Balance);
    double summed = RealValue(stored);
    for (size_t k = 0; k < c.Amounts.size(); ++k) {
        AddToReal(stored, c.Amounts[k]);
        summed = AddAsStored(summed, c.Amounts[k]);
        ASSERT_EQ(summed, RealValue(stored)) << "after amount " << k;
        Real6 again = ToReal6(summed);
        ASSERT_EQ(std::memcmp(again.Bytes, stored.Bytes, sizeof stored.Bytes), 0)
            << "after amount " << k;
    }
}

constexpr double Below = 0x1p39 - 1; // the largest whole number summed without rounding

INSTANTIATE_TEST_SUITE_P(
    Sums, StoredSum,
    ::testing::Values(StoredSumCase{"Zeros", 0, {0.0, -0.0, 5, -5, -0.0}},
                      StoredSumCase{"WholeCents", 147300, {-2500, 100, -99999, 123456789, -1}},
                      StoredSumCase{
                          "LargestExactOnBothSides", Below, {Below, -Below, -Below, -Below}},
                      StoredSumCase{"JustPastExact", 0x1p39, {1, 1, -1, 0x1p39, 3}},
                      // Past 2^40 a Real6 cannot hold every whole number: each cent is rounded away
                      // again, where a plain sum would keep them.
                      StoredSumCase{"RoundedAwayOneByOne", 0x1p41, {1, 1, 1, 1, 1, 1, 1, 1}},
                      StoredSumCase{"RoundedUpAndDown", 0x1p41, {3, 2, -3, -2, 6, -7}},
                      StoredSumCase{"Fractions", 100, {0.5, 1.0 / 3, -0.25, 2.0 / 3, 1e-9, -100.5}},
                      StoredSumCase{"WholeAfterFractions", 0.5, {0.5, 1, 2, -4}},
                      StoredSumCase{"Huge", 1e30, {1e30, -3e30, 1e10}}),
    [](const ::testing::TestParamInfo<StoredSumCase>& info) {
        return std::string(info.param.Name);
    });
} // namespace

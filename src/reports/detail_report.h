// The detail report: for each expense definition, its entries of the date range and a
// block with their deposits, expenses and net.
#pragma once

void DetailReport();

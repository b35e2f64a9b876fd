// Number of global operator new calls so far in this test program.
#pragma once

long AllocationCount();

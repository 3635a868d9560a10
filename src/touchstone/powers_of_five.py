#!/usr/bin/python3
"""Writes powers_of_five.cpp: 5^q for q from -342 to 308, each as the 128 bits
that begin at its leading one (the 64 high bits, then the 64 low bits). For
q >= 0 the bits below are cut off; for q < 0 the reciprocal is taken one above
its floor (to twice the precision, then cut, below 5^-27).

    src/touchstone/powers_of_five.py > src/touchstone/powers_of_five.cpp
"""

LOW, HIGH = -342, 308


def bits128(q):
    if q >= 0:
        v = 5**q
        while v < 1 << 127:
            v <<= 1
        while v >= 1 << 128:
            v >>= 1
        return v
    d = 5**-q
    z = d.bit_length()
    # Down to 5^-27 the reciprocal fits in 128 bits with its rounding kept;
    # beyond, it is taken to twice the precision and then cut.
    v = (1 << (z + 127 if q >= -27 else 2 * z + 128)) // d + 1
    while v >= 1 << 128:
        v >>= 1
    return v


def main():
    print("// Written by powers_of_five.py; do not edit.")
    print('#include "number.h"')
    print()
    print("namespace smith::touchstone::detail {")
    print()
    print(f"const PowerOfFive powersOfFive[{HIGH - LOW + 1}] = {{")
    for q in range(LOW, HIGH + 1):
        v = bits128(q)
        print(f"    {{0x{v >> 64:016X}ULL, 0x{v & ((1 << 64) - 1):016X}ULL}}, // 5^{q}")
    print("};")
    print()
    print("} // namespace smith::touchstone::detail")


if __name__ == "__main__":
    main()

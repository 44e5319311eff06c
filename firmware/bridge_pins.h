/* The Zembrit bridge's pin map: which line of the cable's DB-25 goes to
 * which pin of the board (an Arduino Nano or Uno: an ATmega328P).
 *
 * This header is C; the firmware builds its pin accesses from the port
 * layout below, and the simulated board of the tests and the wiring table of
 * the guide (docs/bridge.md) are read from BRIDGE_WIRING.
 *
 * Each register of the PC's port sits on one port of the chip, so that one
 * read of the chip's port is one read of the register, as on a PC:
 *   control bits 0-3 (STROBE, AUTOFEED, nINIT, SELECTIN)  port B bits 0-3
 *   status bits 3-7 (nERROR, SELECT, PAPER-OUT, nACK, BUSY) port C bits 0-4
 *   data bits 0-5                                       port D bits 2-7
 *   data bit 6                                          port B bit 4
 *   data bit 7 (the PC's handshake while receiving)     port C bit 5
 * Port D bits 0 and 1 are the serial line (the board's USB), port B bit 5
 * (board pin D13) carries the board's LED: it shows a transfer, and no line
 * of the cable is on it.
 *
 * A PC's port inverts STROBE, AUTOFEED, SELECTIN and BUSY between register
 * bit and connector pin: a 1 in the register is a low pin. The firmware
 * works in the register's levels, as the PC's link does, and turns them into
 * pin levels here.
 */
#ifndef ZEMBRIT_BRIDGE_PINS_H
#define ZEMBRIT_BRIDGE_PINS_H

/* The chip's ports, as letters for the tests' simulated board. */
#define BRIDGE_CONTROL_PORT 'B' /* control bit n on port bit n */
#define BRIDGE_STATUS_PORT 'C'  /* status bit n on port bit n - 3 */
#define BRIDGE_STATUS_SHIFT 3
#define BRIDGE_DATA_LOW_PORT 'D' /* data bits 0-5 on port bits 2-7 */
#define BRIDGE_DATA_LOW_SHIFT 2
#define BRIDGE_DATA6_PORT 'B'
#define BRIDGE_DATA6_BIT 4
#define BRIDGE_DATA7_PORT 'C'
#define BRIDGE_DATA7_BIT 5
#define BRIDGE_LED_PORT 'B'
#define BRIDGE_LED_BIT 5

/* Register bits that are inverted at the connector. */
#define BRIDGE_CONTROL_INVERTED 0x0B /* STROBE, AUTOFEED, SELECTIN */
#define BRIDGE_STATUS_INVERTED 0x80  /* BUSY */

/* Registers, by offset from the port's base. */
#define BRIDGE_REG_DATA 0
#define BRIDGE_REG_STATUS 1
#define BRIDGE_REG_CONTROL 2

/* One wire of the cable: its DB-25 pin, the line's name, its register and
 * bit, whether the bit is inverted at the pin, and the chip's port and bit
 * it is wired to. */
struct bridge_wire {
    unsigned char db25;
    const char* line;
    unsigned char reg;
    unsigned char bit;
    unsigned char inverted;
    char port;
    unsigned char port_bit;
};

/* The 17 lines, in the DB-25's pin order; pins 18-25 are ground, wired to
 * the board's GND. */
#define BRIDGE_WIRING                                                                      \
    {                                                                                      \
        {1, "STROBE", BRIDGE_REG_CONTROL, 0, 1, BRIDGE_CONTROL_PORT, 0},                   \
        {2, "D0", BRIDGE_REG_DATA, 0, 0, BRIDGE_DATA_LOW_PORT, BRIDGE_DATA_LOW_SHIFT + 0}, \
        {3, "D1", BRIDGE_REG_DATA, 1, 0, BRIDGE_DATA_LOW_PORT, BRIDGE_DATA_LOW_SHIFT + 1}, \
        {4, "D2", BRIDGE_REG_DATA, 2, 0, BRIDGE_DATA_LOW_PORT, BRIDGE_DATA_LOW_SHIFT + 2}, \
        {5, "D3", BRIDGE_REG_DATA, 3, 0, BRIDGE_DATA_LOW_PORT, BRIDGE_DATA_LOW_SHIFT + 3}, \
        {6, "D4", BRIDGE_REG_DATA, 4, 0, BRIDGE_DATA_LOW_PORT, BRIDGE_DATA_LOW_SHIFT + 4}, \
        {7, "D5", BRIDGE_REG_DATA, 5, 0, BRIDGE_DATA_LOW_PORT, BRIDGE_DATA_LOW_SHIFT + 5}, \
        {8, "D6", BRIDGE_REG_DATA, 6, 0, BRIDGE_DATA6_PORT, BRIDGE_DATA6_BIT},             \
        {9, "D7", BRIDGE_REG_DATA, 7, 0, BRIDGE_DATA7_PORT, BRIDGE_DATA7_BIT},             \
        {10, "nACK", BRIDGE_REG_STATUS, 6, 0, BRIDGE_STATUS_PORT, 6 - BRIDGE_STATUS_SHIFT}, \
        {11, "BUSY", BRIDGE_REG_STATUS, 7, 1, BRIDGE_STATUS_PORT, 7 - BRIDGE_STATUS_SHIFT}, \
        {12, "PAPER-OUT", BRIDGE_REG_STATUS, 5, 0, BRIDGE_STATUS_PORT,                     \
         5 - BRIDGE_STATUS_SHIFT},                                                         \
        {13, "SELECT", BRIDGE_REG_STATUS, 4, 0, BRIDGE_STATUS_PORT, 4 - BRIDGE_STATUS_SHIFT}, \
        {14, "AUTOFEED", BRIDGE_REG_CONTROL, 1, 1, BRIDGE_CONTROL_PORT, 1},                \
        {15, "nERROR", BRIDGE_REG_STATUS, 3, 0, BRIDGE_STATUS_PORT, 3 - BRIDGE_STATUS_SHIFT}, \
        {16, "nINIT", BRIDGE_REG_CONTROL, 2, 0, BRIDGE_CONTROL_PORT, 2},                   \
        {17, "SELECTIN", BRIDGE_REG_CONTROL, 3, 1, BRIDGE_CONTROL_PORT, 3},                \
    }
#define BRIDGE_WIRE_COUNT 17

#endif

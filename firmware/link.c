#include "link.h"

#include "bridge_pins.h"
#include "bridge_protocol.h"

#include <avr/io.h>

/* The port layout this file is written for (bridge_pins.h). */
#if BRIDGE_CONTROL_PORT != 'B' || BRIDGE_STATUS_PORT != 'C' || BRIDGE_DATA_LOW_PORT != 'D' || \
    BRIDGE_DATA6_PORT != 'B' || BRIDGE_DATA7_PORT != 'C'
#error "link.c drives control on port B, status on port C, data on ports D, B and C"
#endif

#define CONTROL_PINS 0x0F
#define STATUS_PINS (0xF8 >> BRIDGE_STATUS_SHIFT)
#define DATA_LOW_PINS (0x3F << BRIDGE_DATA_LOW_SHIFT)
#define DATA6_PIN _BV(BRIDGE_DATA6_BIT)
#define DATA7_PIN _BV(BRIDGE_DATA7_BIT)

/* Register values the link writes to the control register. */
#define CONTROL_IDLE 0x04     /* nINIT set */
#define CONTROL_ANNOUNCE 0x00 /* nINIT cleared */
#define CONTROL_STROBE 0x05   /* nINIT and STROBE set */
#define STROBE 0x01
#define AUTOFEED 0x02
#define SELECTIN 0x08
#define BUSY 0x80
#define D7 0x80

/* Status bits 0-2 carry no line; they read as 1, as on many PC ports. */
#define STATUS_UNUSED 0x07

struct link_stats link_stats;
struct link_failure link_failure;

static uint8_t data_latch;
static bool strobe_phase;

static uint8_t status_from_pins(uint8_t pins) {
    return (uint8_t)(((pins & STATUS_PINS) << BRIDGE_STATUS_SHIFT) ^ BRIDGE_STATUS_INVERTED) |
           STATUS_UNUSED;
}

static uint8_t control_from_pins(uint8_t pins) {
    return (pins & CONTROL_PINS) ^ BRIDGE_CONTROL_INVERTED;
}

void link_write(uint8_t reg, uint8_t value) {
    if (reg == BRIDGE_REG_DATA) {
        data_latch = value;
        PORTD = (uint8_t)((PORTD & ~DATA_LOW_PINS) | ((value << BRIDGE_DATA_LOW_SHIFT) & DATA_LOW_PINS));
        if (value & 0x40) {
            PORTB |= DATA6_PIN;
        } else {
            PORTB &= (uint8_t)~DATA6_PIN;
        }
        if (value & D7) {
            PORTC |= DATA7_PIN;
        } else {
            PORTC &= (uint8_t)~DATA7_PIN;
        }
    } else if (reg == BRIDGE_REG_CONTROL) {
        /* Open-collector lines: a pin whose level is low is pulled low, the
         * others are released to the pull-up. A pin going low stops pulling
         * up before it drives; a pin released stops driving before it pulls
         * up, so no pin ever drives high. */
        const uint8_t low = (uint8_t)((value ^ ~BRIDGE_CONTROL_INVERTED) & CONTROL_PINS);
        PORTB &= (uint8_t)~low;
        DDRB = (uint8_t)((DDRB & ~CONTROL_PINS) | low);
        PORTB |= (uint8_t)(~low & CONTROL_PINS);
    }
}

uint8_t link_read(uint8_t reg) {
    switch (reg) {
    case BRIDGE_REG_STATUS:
        return status_from_pins(PINC);
    case BRIDGE_REG_CONTROL:
        return control_from_pins(PINB);
    default:
        return data_latch;
    }
}

void link_init(void) {
    /* Data lines: outputs at 0. */
    PORTD &= (uint8_t)~DATA_LOW_PINS;
    DDRD |= DATA_LOW_PINS;
    PORTB &= (uint8_t)~DATA6_PIN;
    DDRB |= DATA6_PIN;
    PORTC &= (uint8_t)~DATA7_PIN;
    DDRC |= DATA7_PIN;
    /* Status lines: inputs with pull-ups. */
    DDRC &= (uint8_t)~STATUS_PINS;
    PORTC |= STATUS_PINS;
    link_write(BRIDGE_REG_CONTROL, CONTROL_IDLE);
    data_latch = 0x00;
}

/* Reads the register until a bit of mask reads 1 (wanted 1) or every bit
 * reads 0 (wanted 0), at most BRIDGE_WAIT_LIMIT times. */
static bool wait(uint8_t step, uint8_t reg, uint8_t mask, uint8_t wanted) {
    volatile uint8_t* const pin = reg == BRIDGE_REG_STATUS ? &PINC : &PINB;
    /* The condition in pin positions: flip the inverted bits, then mask. */
    const uint8_t pin_mask = reg == BRIDGE_REG_STATUS ? mask >> BRIDGE_STATUS_SHIFT : mask;
    const uint8_t flip = reg == BRIDGE_REG_STATUS ? BRIDGE_STATUS_INVERTED >> BRIDGE_STATUS_SHIFT
                                                  : BRIDGE_CONTROL_INVERTED;
    uint32_t left = BRIDGE_WAIT_LIMIT;
    uint8_t pins;
    do {
        pins = *pin;
        if (((pins ^ flip) & pin_mask) ? wanted : !wanted) {
            const uint32_t reads = BRIDGE_WAIT_LIMIT - left + 1;
            ++link_stats.waits;
            link_stats.reads += reads;
            if (reads > link_stats.longest) {
                link_stats.longest = reads;
            }
            return true;
        }
    } while (--left != 0);
    ++link_stats.waits;
    link_stats.reads += BRIDGE_WAIT_LIMIT;
    link_stats.longest = BRIDGE_WAIT_LIMIT;
    link_failure.step = step;
    link_failure.reg = reg;
    link_failure.mask = mask;
    link_failure.wanted = wanted;
    link_failure.last = reg == BRIDGE_REG_STATUS ? status_from_pins(pins) : control_from_pins(pins);
    return false;
}

static void clear_stats(void) {
    link_stats.bytes = 0;
    link_stats.waits = 0;
    link_stats.reads = 0;
    link_stats.longest = 0;
}

void link_clear_data(void) {
    link_write(BRIDGE_REG_DATA, 0x00);
}

bool link_synchronize(void) {
    static const uint8_t bytes[2] = {0xAA, 0x55};
    clear_stats();
    link_write(BRIDGE_REG_DATA, 0x00);
    link_write(BRIDGE_REG_CONTROL, CONTROL_IDLE);
    if (!wait(BRIDGE_STEP_SYNC_IDLE, BRIDGE_REG_CONTROL, SELECTIN, 0)) {
        return false;
    }
    for (uint8_t i = 0; i < 2; ++i) {
        link_write(BRIDGE_REG_DATA, bytes[i]);
        link_write(BRIDGE_REG_CONTROL, CONTROL_ANNOUNCE);
        if (!wait(BRIDGE_STEP_SYNC_ACK, BRIDGE_REG_CONTROL, SELECTIN, 1)) {
            return false;
        }
        ++link_stats.bytes;
        link_write(BRIDGE_REG_CONTROL, CONTROL_IDLE);
        if (!wait(BRIDGE_STEP_SYNC_RELEASE, BRIDGE_REG_CONTROL, SELECTIN, 0)) {
            return false;
        }
    }
    return true;
}

void link_send_begin(void) {
    clear_stats();
    strobe_phase = (link_read(BRIDGE_REG_CONTROL) & STROBE) != 0;
}

/* Waits until AUTOFEED equals the strobe, puts the byte on the data lines,
 * then inverts the strobe: both edges carry a byte. */
bool link_send_byte(uint8_t byte) {
    if (!wait(BRIDGE_STEP_SEND_ACK, BRIDGE_REG_CONTROL, AUTOFEED, strobe_phase)) {
        return false;
    }
    link_write(BRIDGE_REG_DATA, byte);
    link_write(BRIDGE_REG_CONTROL, strobe_phase ? CONTROL_IDLE : CONTROL_STROBE);
    strobe_phase = !strobe_phase;
    ++link_stats.bytes;
    return true;
}

void link_receive_begin(void) {
    clear_stats();
    link_write(BRIDGE_REG_DATA, D7);
}

/* The far end shows the low nibble with BUSY set, the high nibble with BUSY
 * clear; each nibble is a fresh read after its wait, acknowledged on D7. */
bool link_receive_byte(uint8_t* byte) {
    if (!wait(BRIDGE_STEP_RECEIVE_LOW, BRIDGE_REG_STATUS, BUSY, 1)) {
        return false;
    }
    const uint8_t low = (link_read(BRIDGE_REG_STATUS) >> 3) & 0x0F;
    link_write(BRIDGE_REG_DATA, 0x00);
    if (!wait(BRIDGE_STEP_RECEIVE_HIGH, BRIDGE_REG_STATUS, BUSY, 0)) {
        return false;
    }
    const uint8_t high = (uint8_t)(link_read(BRIDGE_REG_STATUS) << 1) & 0xF0;
    *byte = high | low;
    link_write(BRIDGE_REG_DATA, D7);
    ++link_stats.bytes;
    return true;
}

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

/* Reads of the longest wait, when it took fewer than 256. */
static uint8_t longest_short;

/* The wait that ran out: reported in link_failure. */
static void __attribute__((noinline))
wait_failed(uint8_t step, uint8_t reg, uint8_t mask, uint8_t wanted, uint8_t pins) {
    link_stats.reads += BRIDGE_WAIT_LIMIT - 255;
    link_stats.longest = BRIDGE_WAIT_LIMIT;
    link_failure.step = step;
    link_failure.reg = reg;
    link_failure.mask = mask;
    link_failure.wanted = wanted;
    link_failure.last = reg == BRIDGE_REG_STATUS ? status_from_pins(pins) : control_from_pins(pins);
}

/* Reads the register until a bit of mask reads 1 (wanted 1) or every bit
 * reads 0 (wanted 0), at most BRIDGE_WAIT_LIMIT times. Inlined with its
 * constant arguments, each read is an IN and a test; the first 255 reads
 * count in 8 bits, the rest in 32. */
static inline __attribute__((always_inline)) bool wait(uint8_t step, uint8_t reg, uint8_t mask,
                                                       uint8_t wanted, uint16_t* short_reads) {
    volatile uint8_t* const pin = reg == BRIDGE_REG_STATUS ? &PINC : &PINB;
    /* The condition in pin positions: flip the inverted bits, then mask. */
    const uint8_t pin_mask = reg == BRIDGE_REG_STATUS ? mask >> BRIDGE_STATUS_SHIFT : mask;
    const uint8_t flip = reg == BRIDGE_REG_STATUS ? BRIDGE_STATUS_INVERTED >> BRIDGE_STATUS_SHIFT
                                                  : BRIDGE_CONTROL_INVERTED;
    uint8_t pins;
    uint8_t reads = 0;
    do {
        pins = *pin;
        ++reads;
        if ((((pins ^ flip) & pin_mask) != 0) == (wanted != 0)) {
            *short_reads += reads;
            if (reads > longest_short) {
                longest_short = reads;
            }
            return true;
        }
    } while (reads != 255);
    *short_reads += 255;
    uint32_t left = BRIDGE_WAIT_LIMIT - 255;
    do {
        pins = *pin;
        if ((((pins ^ flip) & pin_mask) != 0) == (wanted != 0)) {
            const uint32_t all = BRIDGE_WAIT_LIMIT - left + 1;
            link_stats.reads += all - 255;
            if (all > link_stats.longest) {
                link_stats.longest = all;
            }
            return true;
        }
    } while (--left != 0);
    wait_failed(step, reg, mask, wanted, pins);
    return false;
}

/* The reads of the waits of one step, counted in 16 bits, into the total. */
static inline __attribute__((always_inline)) void add_reads(uint16_t short_reads) {
    link_stats.reads += short_reads;
}

static void clear_stats(void) {
    link_stats.bytes = 0;
    link_stats.reads = 0;
    link_stats.longest = 0;
    longest_short = 0;
}

void link_finish_stats(uint8_t waits_per_byte, uint8_t more_waits) {
    link_stats.waits = (uint32_t)link_stats.bytes * waits_per_byte + more_waits;
    if (longest_short > link_stats.longest) {
        link_stats.longest = longest_short;
    }
}

void link_clear_data(void) {
    link_write(BRIDGE_REG_DATA, 0x00);
}

bool link_synchronize(void) {
    static const uint8_t bytes[2] = {0xAA, 0x55};
    uint16_t reads = 0;
    bool ok = false;
    clear_stats();
    link_write(BRIDGE_REG_DATA, 0x00);
    link_write(BRIDGE_REG_CONTROL, CONTROL_IDLE);
    if (!wait(BRIDGE_STEP_SYNC_IDLE, BRIDGE_REG_CONTROL, SELECTIN, 0, &reads)) {
        goto end;
    }
    for (uint8_t i = 0; i < 2; ++i) {
        link_write(BRIDGE_REG_DATA, bytes[i]);
        link_write(BRIDGE_REG_CONTROL, CONTROL_ANNOUNCE);
        if (!wait(BRIDGE_STEP_SYNC_ACK, BRIDGE_REG_CONTROL, SELECTIN, 1, &reads)) {
            goto end;
        }
        ++link_stats.bytes;
        link_write(BRIDGE_REG_CONTROL, CONTROL_IDLE);
        if (!wait(BRIDGE_STEP_SYNC_RELEASE, BRIDGE_REG_CONTROL, SELECTIN, 0, &reads)) {
            goto end;
        }
    }
    ok = true;
end:
    add_reads(reads);
    return ok;
}

void link_send_begin(void) {
    clear_stats();
    strobe_phase = (link_read(BRIDGE_REG_CONTROL) & STROBE) != 0;
}

/* Waits until AUTOFEED equals the strobe, puts the byte on the data lines,
 * then inverts the strobe: both edges carry a byte. */
bool link_send_byte(uint8_t byte) {
    uint16_t reads = 0;
    const bool ok = strobe_phase
                        ? wait(BRIDGE_STEP_SEND_ACK, BRIDGE_REG_CONTROL, AUTOFEED, 1, &reads)
                        : wait(BRIDGE_STEP_SEND_ACK, BRIDGE_REG_CONTROL, AUTOFEED, 0, &reads);
    add_reads(reads);
    if (!ok) {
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
    uint16_t reads = 0;
    bool ok = false;
    if (!wait(BRIDGE_STEP_RECEIVE_LOW, BRIDGE_REG_STATUS, BUSY, 1, &reads)) {
        goto end;
    }
    const uint8_t low = (link_read(BRIDGE_REG_STATUS) >> 3) & 0x0F;
    /* data <- 0x00 and 0x80 again: after link_receive_begin only D7
     * changes, so only its pin is written. */
    PORTC &= (uint8_t)~DATA7_PIN;
    data_latch = 0x00;
    if (!wait(BRIDGE_STEP_RECEIVE_HIGH, BRIDGE_REG_STATUS, BUSY, 0, &reads)) {
        goto end;
    }
    const uint8_t high = (uint8_t)(link_read(BRIDGE_REG_STATUS) << 1) & 0xF0;
    *byte = high | low;
    PORTC |= DATA7_PIN;
    data_latch = D7;
    ++link_stats.bytes;
    ok = true;
end:
    add_reads(reads);
    return ok;
}

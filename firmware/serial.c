#include "serial.h"

#include "bridge_protocol.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <util/atomic.h>
#include <util/crc16.h>

/* Ring sizes are powers of two; a ring holds one byte less than its size. */
#define RX_SIZE (SERIAL_RX_CAPACITY + 1u)
#define TX_SIZE 256u

static uint8_t rx_ring[RX_SIZE];
static volatile uint16_t rx_head; /* written by the interrupt */
static volatile uint16_t rx_tail;
static volatile bool rx_lost;

static uint8_t tx_ring[TX_SIZE];
static volatile uint8_t tx_head;
static volatile uint8_t tx_tail; /* written by the interrupt */

/* CRC-8 four bits at a time: the CRC without initial value or final XOR is
 * linear, so the CRC of a byte is that of its high nibble XOR that of its
 * low nibble. The tables come from avr-libc's _crc8_ccitt_update. */
static uint8_t crc_high[16];
static uint8_t crc_low[16];
static uint8_t tx_crc;

ISR(USART_RX_vect) {
    const uint8_t byte = UDR0;
    const uint16_t next = (rx_head + 1u) & (RX_SIZE - 1u);
    if (next == rx_tail) {
        rx_lost = true;
        return;
    }
    rx_ring[rx_head] = byte;
    rx_head = next;
}

ISR(USART_UDRE_vect) {
    const uint8_t tail = tx_tail;
    if (tail == tx_head) {
        UCSR0B &= (uint8_t)~_BV(UDRIE0);
        return;
    }
    UDR0 = tx_ring[tail];
    tx_tail = tail + 1u;
}

void serial_init(void) {
    for (uint8_t i = 0; i < 16; ++i) {
        crc_low[i] = _crc8_ccitt_update(0, i);
        crc_high[i] = _crc8_ccitt_update(0, (uint8_t)(i << 4));
    }
    /* 16 MHz / (16 * (0 + 1)) = BRIDGE_BAUD exactly. */
    UBRR0 = F_CPU / 16u / BRIDGE_BAUD - 1u;
    UCSR0A = 0;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00); /* 8 data bits, no parity, 1 stop bit */
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
}

uint16_t serial_available(void) {
    uint16_t head;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        head = rx_head;
    }
    return (head - rx_tail) & (RX_SIZE - 1u);
}

uint8_t serial_peek(uint16_t offset) {
    return rx_ring[(rx_tail + offset) & (RX_SIZE - 1u)];
}

void serial_wait_for(uint16_t count) {
    for (;;) {
        cli();
        if (serial_available() >= count) {
            sei();
            return;
        }
        /* Sleeps until the next interrupt; sleep_cpu runs before the
         * interrupt that sei lets in, so none is missed. */
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
    }
}

uint8_t serial_take(void) {
    serial_wait_for(1);
    const uint8_t byte = rx_ring[rx_tail];
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        rx_tail = (rx_tail + 1u) & (RX_SIZE - 1u);
    }
    return byte;
}

bool serial_overrun(void) {
    const bool lost = rx_lost;
    rx_lost = false;
    return lost;
}

uint8_t crc8(uint8_t crc, uint8_t byte) {
    const uint8_t x = crc ^ byte;
    return crc_high[x >> 4] ^ crc_low[x & 0x0F];
}

static void put(uint8_t byte) {
    const uint8_t head = tx_head;
    if (head == tx_tail && (UCSR0A & _BV(UDRE0))) {
        UDR0 = byte; /* nothing waits before it: no interrupt needed */
        return;
    }
    while ((uint8_t)(head + 1u) == tx_tail) {
        /* the ring is full: the interrupt makes room */
    }
    tx_ring[head] = byte;
    tx_head = head + 1u;
    UCSR0B |= _BV(UDRIE0);
}

void frame_begin(uint8_t type, uint8_t length) {
    put(BRIDGE_SYNC);
    put(type);
    put(length);
    tx_crc = crc8(crc8(0, type), length);
}

void frame_byte(uint8_t byte) {
    put(byte);
    tx_crc = crc8(tx_crc, byte);
}

void frame_u16(uint16_t value) {
    frame_byte((uint8_t)value);
    frame_byte((uint8_t)(value >> 8));
}

void frame_u32(uint32_t value) {
    frame_u16((uint16_t)value);
    frame_u16((uint16_t)(value >> 16));
}

void frame_end(void) {
    put(tx_crc);
}

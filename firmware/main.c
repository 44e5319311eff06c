/* The Zembrit bridge: an ATmega328P board (Arduino Nano or Uno) that runs
 * the parallel-port link at the cable's pins and takes its requests over the
 * serial line (bridge_protocol.h). One request at a time, each answered with
 * one final frame. */
#include "bridge_pins.h"
#include "bridge_protocol.h"
#include "link.h"
#include "serial.h"

#include <avr/interrupt.h>
#include <avr/io.h>

/* The version READY announces; another can be built in for tests of a PC
 * that meets a board of another version. */
#ifndef BRIDGE_ANNOUNCED_VERSION
#define BRIDGE_ANNOUNCED_VERSION BRIDGE_PROTOCOL_VERSION
#endif

#if BRIDGE_LED_PORT != 'B'
#error "main.c drives the LED on port B"
#endif
#define LED _BV(BRIDGE_LED_BIT)

/* DATA frames of a SEND the receive ring holds whole. */
#define SEND_FRAME_BYTES (BRIDGE_DATA_MAX + 4u)
#define SEND_WINDOW (SERIAL_RX_CAPACITY / SEND_FRAME_BYTES)

/* Requests carry at most this many payload bytes. */
#define REQUEST_PAYLOAD_MAX 2

struct header {
    uint8_t type;
    uint8_t length;
};

/* A frame header read while a SEND waited for DATA: the next request. */
static struct header pending;
static bool have_pending;

static struct header read_header(void) {
    if (have_pending) {
        have_pending = false;
        return pending;
    }
    while (serial_take() != BRIDGE_SYNC) {
        /* bytes between frames are skipped */
    }
    struct header h;
    h.type = serial_take();
    h.length = serial_take();
    return h;
}

/* Takes the payload (the first `max` bytes into `payload`) and the CRC;
 * true when the CRC matches. */
static bool read_payload(struct header h, uint8_t* payload, uint8_t max) {
    uint8_t crc = crc8(crc8(0, h.type), h.length);
    for (uint8_t i = 0; i < h.length; ++i) {
        const uint8_t byte = serial_take();
        crc = crc8(crc, byte);
        if (i < max) {
            payload[i] = byte;
        }
    }
    return serial_take() == crc;
}

static void send_error(uint8_t code, uint8_t type) {
    frame_begin(BRIDGE_ERROR, 2);
    frame_byte(code);
    frame_byte(type);
    frame_end();
}

static void send_ready(void) {
    static const char name[] = BRIDGE_NAME;
    frame_begin(BRIDGE_READY, sizeof name);
    frame_byte(BRIDGE_ANNOUNCED_VERSION);
    for (uint8_t i = 0; i < sizeof name - 1; ++i) {
        frame_byte((uint8_t)name[i]);
    }
    frame_end();
}

static void send_empty(uint8_t type) {
    frame_begin(type, 0);
    frame_end();
}

static void send_done(void) {
    frame_begin(BRIDGE_DONE, 14);
    frame_u16(link_stats.bytes);
    frame_u32(link_stats.waits);
    frame_u32(link_stats.reads);
    frame_u32(link_stats.longest);
    frame_end();
}

static void send_wait_failed(void) {
    frame_begin(BRIDGE_WAIT_FAILED, 11);
    frame_byte(link_failure.step);
    frame_byte(link_failure.reg);
    frame_byte(link_failure.mask);
    frame_byte(link_failure.wanted);
    frame_byte(link_failure.last);
    frame_u32(BRIDGE_WAIT_LIMIT);
    frame_u16(link_stats.bytes);
    frame_end();
}

static void send_credit(uint8_t frames) {
    frame_begin(BRIDGE_CREDIT, 1);
    frame_byte(frames);
    frame_end();
}

/* Drops a frame's payload and CRC. */
static void skip_payload(struct header h) {
    for (uint16_t i = 0; i <= h.length; ++i) {
        serial_take();
    }
}

/* SEND: DATA frames come in as granted; each is checked whole in the ring,
 * then its bytes go on the wire straight from the ring. */
static void do_send(uint16_t count) {
    const uint16_t frames = (uint16_t)((count + BRIDGE_DATA_MAX - 1u) / BRIDGE_DATA_MAX);
    uint16_t granted = 0;
    uint16_t taken = 0;
    uint16_t left = count;
    link_send_begin();
    for (;;) {
        /* Grant what the ring has room for. */
        uint16_t grant = frames - granted;
        const uint16_t room = SEND_WINDOW - (granted - taken);
        if (grant > room) {
            grant = room;
        }
        if (grant != 0) {
            granted += grant;
            send_credit((uint8_t)grant);
        }
        if (left == 0) {
            break;
        }
        const struct header h = read_header();
        if (h.type != BRIDGE_DATA) {
            pending = h;
            have_pending = true;
            send_error(BRIDGE_ERROR_UNEXPECTED, h.type);
            return;
        }
        const uint8_t expected = left < BRIDGE_DATA_MAX ? (uint8_t)left : BRIDGE_DATA_MAX;
        if (serial_overrun() || taken == granted) {
            skip_payload(h);
            send_error(BRIDGE_ERROR_OVERRUN, h.type);
            return;
        }
        if (h.length != expected) {
            skip_payload(h);
            send_error(BRIDGE_ERROR_LENGTH, h.type);
            return;
        }
        serial_wait_for(h.length + 1u); /* the rest of the frame and its CRC */
        uint8_t crc = crc8(crc8(0, h.type), h.length);
        for (uint8_t i = 0; i < h.length; ++i) {
            crc = crc8(crc, serial_peek(i));
        }
        if (serial_peek(h.length) != crc) {
            skip_payload(h);
            send_error(BRIDGE_ERROR_CHECKSUM, h.type);
            return;
        }
        for (uint8_t i = 0; i < h.length; ++i) {
            if (!link_send_byte(serial_take())) {
                while (++i <= h.length) {
                    serial_take(); /* the frame's other bytes, then its CRC */
                }
                send_wait_failed();
                return;
            }
        }
        serial_take(); /* the CRC */
        left -= h.length;
        ++taken;
    }
    link_finish_stats(1, 0);
    send_done();
}

/* RECEIVE: each byte is sent on as soon as it is whole, in DATA frames of
 * BRIDGE_DATA_MAX bytes. */
static void do_receive(uint16_t count) {
    uint16_t left = count;
    link_receive_begin();
    while (left != 0) {
        const uint8_t n = left < BRIDGE_DATA_MAX ? (uint8_t)left : BRIDGE_DATA_MAX;
        frame_begin(BRIDGE_DATA, n);
        for (uint8_t i = 0; i < n; ++i) {
            uint8_t byte;
            if (!link_receive_byte(&byte)) {
                for (; i < n; ++i) {
                    frame_byte(0x00); /* fills the frame: not data */
                }
                frame_end();
                send_wait_failed();
                return;
            }
            frame_byte(byte);
        }
        frame_end();
        left -= n;
    }
    link_finish_stats(2, 0);
    send_done();
}

static uint16_t u16_at(const uint8_t* bytes) {
    return (uint16_t)(bytes[0] | (uint16_t)bytes[1] << 8);
}

/* Answers one request. */
static void serve(struct header h) {
    /* The payload length each request takes. */
    uint8_t length;
    switch (h.type) {
    case BRIDGE_HELLO:
    case BRIDGE_SYNC_LINK:
    case BRIDGE_CLEAR:
        length = 0;
        break;
    case BRIDGE_READ_REG:
        length = 1;
        break;
    case BRIDGE_SEND:
    case BRIDGE_RECEIVE:
    case BRIDGE_WRITE_REG:
        length = 2;
        break;
    case BRIDGE_DATA:
        /* Left over from a SEND that ended: dropped. */
        skip_payload(h);
        return;
    default:
        if (read_payload(h, 0, 0)) {
            send_error(BRIDGE_ERROR_UNKNOWN, h.type);
        } else {
            send_error(BRIDGE_ERROR_CHECKSUM, h.type);
        }
        return;
    }
    uint8_t payload[REQUEST_PAYLOAD_MAX];
    if (!read_payload(h, payload, sizeof payload)) {
        send_error(BRIDGE_ERROR_CHECKSUM, h.type);
        return;
    }
    if (serial_overrun()) {
        send_error(BRIDGE_ERROR_OVERRUN, h.type);
        return;
    }
    if (h.length != length) {
        send_error(BRIDGE_ERROR_LENGTH, h.type);
        return;
    }
    if ((h.type == BRIDGE_READ_REG || h.type == BRIDGE_WRITE_REG) &&
        payload[0] > BRIDGE_REG_CONTROL) {
        send_error(BRIDGE_ERROR_ARGUMENT, h.type);
        return;
    }
    PORTB |= LED;
    switch (h.type) {
    case BRIDGE_HELLO:
        send_ready();
        break;
    case BRIDGE_SYNC_LINK:
        if (link_synchronize()) {
            link_finish_stats(2, 1); /* a wait for SELECTIN, then two for each byte */
            send_done();
        } else {
            send_wait_failed();
        }
        break;
    case BRIDGE_SEND:
        do_send(u16_at(payload));
        break;
    case BRIDGE_RECEIVE:
        do_receive(u16_at(payload));
        break;
    case BRIDGE_CLEAR:
        link_clear_data();
        send_empty(BRIDGE_DONE);
        break;
    case BRIDGE_READ_REG:
        frame_begin(BRIDGE_VALUE, 1);
        frame_byte(link_read(payload[0]));
        frame_end();
        break;
    case BRIDGE_WRITE_REG:
        link_write(payload[0], payload[1]);
        send_empty(BRIDGE_DONE);
        break;
    }
    PORTB &= (uint8_t)~LED;
}

int main(void) {
    link_init();
    DDRB |= LED;
    serial_init();
    sei();
    send_ready();
    for (;;) {
        serve(read_header());
    }
}

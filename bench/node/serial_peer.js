'use strict';
// The Node.js peer of the serial benchmark: what a user might write instead of
// the component, with the npm serialport package and its inter-byte-timeout
// parser (interval 21 ms, at most 80 bytes a packet); each parser 'data' event
// is one packet. Stopping is port.close(), timed until its callback.
//
// Follows the benchmark children's line protocol (see
// ../comthread_reader_main.cpp): open, close, stops N MODE MIN_MS MAX_MS,
// usage, quit on stdin; "P NS LEN HEX" per packet on stdout.
const readline = require('readline');

function say(line) {
  // Synchronous for pipes on Linux: one write a line, as the other readers.
  process.stdout.write(line + '\n');
}

let SerialPort;
let InterByteTimeoutParser;
try {
  ({ SerialPort, InterByteTimeoutParser } = require('serialport'));
} catch (error) {
  say(`error serialport missing: ${error.message.split('\n')[0]}`);
  process.exit(0);
}

const device = process.argv[2];
let seed = 12345;
function randomInt(low, high) {
  seed = (seed * 48271) % 2147483647;
  return low + (seed % (high - low + 1));
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function openPort() {
  return new Promise((resolve, reject) => {
    const port = new SerialPort({
      path: device, baudRate: 9600, dataBits: 7, parity: 'even', stopBits: 2, autoOpen: false,
    });
    const parser = port.pipe(new InterByteTimeoutParser({ interval: 21, maxBufferSize: 80 }));
    parser.on('data', (packet) => {
      const now = process.hrtime.bigint();
      say(`P ${now} ${packet.length} ${packet.toString('hex')}`);
    });
    port.on('error', (error) => say(`note port error: ${error.message}`));
    port.open((error) => (error ? reject(error) : resolve(port)));
  });
}

function timedClose(port) {
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    port.close((error) => (error ? reject(error) : resolve(process.hrtime.bigint() - start)));
  });
}

let port = null;
let reopenRetries = 0;
async function command(words) {
  switch (words[0]) {
    case 'open':
      try {
        port = await openPort();
        say('opened');
      } catch (error) {
        say(`error ${error.message}`);
      }
      break;
    case 'close':
      if (port) {
        say(`closed ${await timedClose(port)}`);
        port = null;
      }
      break;
    case 'stops': {
      const count = Number(words[1]);
      const low = Number(words[3]);
      const high = Number(words[4]);
      for (let i = 0; i < count; i += 1) {
        // Right after a close the port can still be locked for a moment;
        // try again like a patient user would, and say how often.
        let p;
        for (let attempt = 0; !p; attempt += 1) {
          try {
            p = await openPort();
          } catch (error) {
            if (attempt >= 50 || !/lock/i.test(error.message)) {
              say(`error ${error.message}`);
              break;
            }
            reopenRetries += 1;
            await sleep(2);
          }
        }
        if (!p) break;
        await sleep(randomInt(low, high));
        say(`stop ${await timedClose(p)}`);
      }
      if (reopenRetries) say(`note ${reopenRetries} reopen(s) found the port still locked after close() and were retried`);
      reopenRetries = 0;
      say('stops-done');
      break;
    }
    case 'usage': {
      const u = process.resourceUsage();
      say(`usage ${u.userCPUTime} ${u.systemCPUTime} ${u.voluntaryContextSwitches} ${u.involuntaryContextSwitches}`);
      break;
    }
    case 'quit':
      if (port) await timedClose(port);
      process.exit(0);
      break;
    default:
      say(`error unknown command ${words[0]}`);
  }
}

// Commands run one after another, in the order they came.
let queue = Promise.resolve();
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const words = line.trim().split(/\s+/);
  if (words[0]) queue = queue.then(() => command(words));
}).on('close', () => queue.then(() => process.exit(0)));

// The page's sounds are Ogg Vorbis copies of the WAVs (cmake/web.cmake). The
// result screen is held for its jingle's length in frames, so each copy must
// last as many of the game's frames as its WAV does on the desktop, or the
// result would come a frame apart on the page.
// Called as: node sound_lengths.mjs <repo root> <the page's CMake folder>
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const kFramesPerSecond = 60;
const [root, built] = process.argv.slice(2);

// A PCM WAV's sample frames and rate, from its fmt and data chunks.
function wavLength(bytes) {
  let channels = 0, rate = 0, bits = 0, dataBytes = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const chunk = bytes.toString("latin1", at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (chunk === "fmt ") {
      channels = bytes.readUInt16LE(at + 10);
      rate = bytes.readUInt32LE(at + 12);
      bits = bytes.readUInt16LE(at + 22);
    }
    if (chunk === "data") dataBytes = size;
    at += 8 + size + (size & 1);
  }
  return { samples: dataBytes / (channels * bits / 8), rate };
}

// As the page's kit reads it: the rate from the first page's identification
// header, the frames from the last page's granule position.
function oggLength(bytes) {
  const header = 27 + bytes[26];
  const last = bytes.lastIndexOf("OggS");
  return { samples: Number(bytes.readBigUInt64LE(last + 6)), rate: bytes.readUInt32LE(header + 12) };
}

const gameFrames = ({ samples, rate }) => Math.floor((samples * kFramesPerSecond + rate - 1) / rate);

let failed = 0;
const names = readdirSync(join(root, "data/sound")).filter(name => name.endsWith(".wav")).sort();
for (const name of names) {
  const desktop = gameFrames(wavLength(readFileSync(join(root, "data/sound", name))));
  const page = gameFrames(oggLength(readFileSync(join(built, "sound", name))));
  console.log(`${name}: ${desktop} frames on the desktop, ${page} in the page`);
  if (page !== desktop) failed += 1;
}
console.log(`${names.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 && names.length > 0 ? 0 : 1);

// A PulseAudio server of the test's own with a sink that plays into nothing:
// a browser on a machine without a sound device keeps a page's sound
// suspended (Firefox) or silent, so that the stories of the sound need one.
// It runs in a folder of its own as whoever runs the tests, root included
// (no --system, no user's session), and is stopped with stop().
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

const pause = ms => new Promise(done => setTimeout(done, ms));
const answers = socket => new Promise(done => {
  const probe = connect(socket, () => { probe.destroy(); done(true); });
  probe.on("error", () => done(false));
});

export async function startSoundServer() {
  const folder = mkdtempSync(join(tmpdir(), "nemoris-pulse-"));
  const socket = join(folder, "native");
  const env = { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, PULSE_RUNTIME_PATH: folder,
                PULSE_STATE_PATH: folder, XDG_CONFIG_HOME: folder };
  const server = spawn("pulseaudio", [
    "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr",
    "--log-level=error", "-L", "module-null-sink sink_name=silent", "-L", `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
  ], { env, stdio: ["ignore", "ignore", "inherit"] });
  const ended = new Promise(done => server.once("exit", done));
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) server.kill("SIGTERM");
    if (!(await Promise.race([ended.then(() => true), pause(5000)]))) server.kill("SIGKILL");
    rmSync(folder, { recursive: true, force: true });
  };
  for (let attempt = 0; !(existsSync(socket) && (await answers(socket))); ++attempt) {
    if (attempt === 100 || server.exitCode !== null) {
      await stop();
      throw new Error("the sound server did not start");
    }
    await pause(100);
  }
  return { env: { PULSE_SERVER: `unix:${socket}` }, stop };
}

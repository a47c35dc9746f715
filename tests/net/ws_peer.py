#!/usr/bin/python3
"""A WebSocket server of a third party (Debian's python3-websockets) for the transport tests.

Listens on 127.0.0.1 at a free port and prints "PORT <n>" once it does. Every connection
first receives one text message from the client, a JSON command, and then plays it:

  {"frames": [frame, ...], "end": end}

frame:
  {"text": str}                      one text frame
  {"binary": base64}                 one binary frame
  {"parts": [str, ...], "kind": "text"|"binary"}   one message sent as fragments (binary
                                     parts in base64)
  {"fill": n, "kind": "text"|"binary"}   one frame of n bytes (a multiple of 64) of 64-byte
                                     lines {"type":"fill","i":"000000","pad":"x..."}
  {"ping": str}                      a ping; once its pong is back, the text frame
                                     {"type":"pong","data":str}
  {"deflate": [str, ...]}            the text frame {"type":"deflate"}, then the lines (each
                                     with a line feed) as one zlib stream, sync-flushed, in two
                                     binary frames
  {"garbage": base64}                binary bytes that are no zlib stream

end (optional; without it the server waits for the client to close):
  {"close": code, "reason": str}     a close frame with that code
  {"cut": n}                         the head of a text frame of 1000 bytes and n bytes of it,
                                     then the TCP stream is cut
  {"drop": true}                     the TCP stream is cut at once
"""

import asyncio
import base64
import json
import struct
import sys
import zlib

import websockets


def fill_frame(n, start=0):
    lines = []
    for i in range(n // 64):
        head = '{"type":"fill","i":"%06d","pad":"' % (start + i)
        lines.append(head + "x" * (64 - len(head) - 3) + '"}\n')
    return "".join(lines)


async def play(ws, command):
    for frame in command.get("frames", []):
        if "text" in frame:
            await ws.send(frame["text"])
        elif "binary" in frame:
            await ws.send(base64.b64decode(frame["binary"]))
        elif "parts" in frame:
            if frame.get("kind") == "binary":
                await ws.send([base64.b64decode(p) for p in frame["parts"]])
            else:
                await ws.send(list(frame["parts"]))
        elif "fill" in frame:
            body = fill_frame(int(frame["fill"]))
            await ws.send(body.encode() if frame.get("kind") == "binary" else body)
        elif "ping" in frame:
            waiter = await ws.ping(frame["ping"])
            await waiter
            await ws.send(json.dumps({"type": "pong", "data": frame["ping"]}, separators=(",", ":")))
        elif "deflate" in frame:
            await ws.send('{"type":"deflate"}')
            z = zlib.compressobj()
            packed = z.compress("".join(line + "\n" for line in frame["deflate"]).encode())
            packed += z.flush(zlib.Z_SYNC_FLUSH)
            half = len(packed) // 2
            await ws.send(packed[:half])
            await ws.send(packed[half:])
        elif "garbage" in frame:
            await ws.send(base64.b64decode(frame["garbage"]))
    end = command.get("end")
    if not end:
        await ws.wait_closed()
    elif "close" in end:
        await ws.close(int(end["close"]), end.get("reason", ""))
    elif "cut" in end:
        # A server frame is unmasked: FIN and text, a 16-bit length of 1000, then part of it.
        ws.transport.write(struct.pack("!BBH", 0x81, 126, 1000) + b"c" * int(end["cut"]))
        await asyncio.sleep(0.05)
        ws.transport.abort()
    elif "drop" in end:
        ws.transport.abort()


async def handler(ws, path=None):
    try:
        command = json.loads(await ws.recv())
        await play(ws, command)
    except websockets.ConnectionClosed:
        pass


async def main():
    async with websockets.serve(handler, "127.0.0.1", 0, max_size=None, compression=None,
                                ping_interval=None) as server:
        port = server.sockets[0].getsockname()[1]
        print("PORT %d" % port, flush=True)
        await asyncio.Future()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
